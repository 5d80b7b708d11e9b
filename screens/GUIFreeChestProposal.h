/*
 * Declares a proposal with two layout objects, a timer label and a chest animation. A press of the
 * main button only raises the static OnFreeChestClicked event, so opening the chest is left to
 * whoever listens. Timer changes reach UpdateTime through a private handler.
 */
#pragma once
#include <string>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "screens/GUIProposal.h"

namespace engine {
class TrackEntry;
}

// The free chest offer: the chest while it can be opened, its countdown
// while it cannot; the chest's animation pauses between its plays.
class GUIFreeChestProposal : public GUIProposal {
public:
    engine::Ref<engine::GameObject> activeChestLayouter;
    engine::Ref<engine::GameObject> notActiveChestLayouter;
    engine::Ref<SpriteTextMesh> timerLabel;
    engine::Ref<engine::SkeletonAnimation> chestAnimation;
    float delayBetweenAnimation = 0.0f;

    template <class V>
    void Fields(V& v) {
        // Base fields go first, so the proposal's own references are visited along with these.
        GUIProposal::Fields(v);
        v("activeChestLayouter", activeChestLayouter);
        v("notActiveChestLayouter", notActiveChestLayouter);
        v("timerLabel", timerLabel);
        v("chestAnimation", chestAnimation);
        v("delayBetweenAnimation", delayBetweenAnimation);
    }

    // Shared by all instances and sent without arguments, so a listener cannot tell which proposal
    // was pressed.
    static engine::Event<>& OnFreeChestClicked();

    void OnEnable() override;
    void OnDisable() override;
    void Init() override;
    void ProposalMainButton_OnClick() override { OnFreeChestClicked().Invoke(); }

    void UpdateChestLayouter(bool isActive);
    // The time is in seconds, as the timer handler below passes it on unchanged.
    void UpdateTime(int time);

private:
    void ProposalManager_OnFreeChestStateChange(bool isActive);
    void ProposalManager_OnFreeChestTimerTimeChange(int seconds) { UpdateTime(seconds); }
    void ChestAnimation_OnComplete(engine::TrackEntry* entry);
};
