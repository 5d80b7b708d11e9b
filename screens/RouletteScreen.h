/*
 * Declares the wheel screen's scene references and the state that ties the dealing of slots to the
 * animation's events. The references come in through Fields, Show fills cachedSlots, rewardSlot
 * and the reward keys, and the event handler uses them when the animation calls for it. OnEnable
 * has to run before the spin's events can be heard, since it caches the event pointers and
 * subscribes the handler.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/control/GUIControl.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "monetization/VibrationType.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"
#include "screens/GUIRouletteSlot.h"
#include "screens/GUIScreen.h"
#include "screens/RouletteSlotType.h"

namespace engine {
class EventData;
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// A chest opened as a prize wheel. The spin, its slowing down and where each
// slot comes to rest are all in the wheel's animation; the code fills the
// slots before the spin, reacts to the animation's events and grants the
// winner's reward once per show.
class RouletteScreen : public GUIScreen {
public:
    // The names must match the events in the wheel's skeleton data exactly, as they are looked up
    // by text. An event that is not found is never recognised in the handler.
    static constexpr const char* SPIN_EVENT_END = "Spin_End";
    static constexpr const char* SPIN_EVENT_FADE_START = "Fade_Start";
    static constexpr const char* SPIN_EVENT_SWITCH_SOUND = "Switch_Sound";
    static constexpr const char* SPIN_EVENT_EFFECTS_START = "Effects_Start";
    static constexpr const char* SPIN_EVENT_SLOT_CHANGE = "Item_Switch";
    // Lower bound for the background behind the prize text, so that a short text does not shrink
    // it further.
    static constexpr float WON_LABEL_MINIMAL_WIDTH = 200.0f;

    engine::Ref<engine::SkeletonAnimation> rouletteAnimation;
    // Seconds from the opening of the reward to the hiding of the screen.
    float timeOpen = 1.0f;
    // One entry per slot to create, and exactly one should be of type Winner. InitializeSlots may
    // change a Nearby entry to FakeItem in place.
    std::vector<RouletteSlotInfo> slotsInfo;
    engine::TemplateRef slotTemplate;  // a GUIRouletteSlot template
    engine::Ref<SpriteTextMesh> wonLabel;
    engine::Ref<GUILayouter> wonLabelParentLayouter;
    engine::Ref<GUILayoutCell> wonTiledSpriteCell;
    // Hidden at once by Show and revealed only when hideDescriptionControl has finished showing.
    engine::Ref<GUIControl> hideControl;
    engine::Ref<GUIControl> hideDescriptionControl;
    // Covers the screen during Show; its object is deactivated after it has faded out.
    engine::Ref<GUIControl> fadeControl;
    // Played at the wheel's switch event, provided the player's vibration setting is on.
    VibrationType switchSlotVibrationType = VibrationType::None;

    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("rouletteAnimation", rouletteAnimation);
        v("timeOpen", timeOpen);
        v("slotsInfo", slotsInfo);
        v("slotTemplate", slotTemplate);
        v("wonLabel", wonLabel);
        v("wonLabelParentLayouter", wonLabelParentLayouter);
        v("wonTiledSpriteCell", wonTiledSpriteCell);
        v("hideControl", hideControl);
        v("hideDescriptionControl", hideDescriptionControl);
        v("fadeControl", fadeControl);
        v("switchSlotVibrationType", switchSlotVibrationType);
    }

    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    float MutedSoundsVolume() override { return 0.0f; }

    // Expects the wheel to be back at its start, because new slots are placed at the current
    // positions of their bones.
    void InitializeSlots();

    void RouletteAnimation_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* e);
    void CustomGUI_OnDebugGUI();

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<engine::Ref<GUIRouletteSlot>>& CachedSlots() const { return cachedSlots; }
    GUIRouletteSlot* RewardSlot() const { return rewardSlot.get(); }
    const std::string& RewardEffectKey() const { return rewardEffectKey; }
    const std::string& RewardEffectSoundKey() const { return rewardEffectSoundKey; }
    const std::string& RewardJackpotSoundKey() const { return rewardJackpotSoundKey; }

private:
    // Rewinds the animation alone; the slots, the winner and isRewardOpened stay as they are.
    void RestartSpin();
    void FadeStart();
    void StartOpenReward();
    void CacheEvents();
    void SetWonLabel();

    // Slots in the order of slotsInfo, without those whose template had no slot component.
    // FadeStart tests each reference before using it.
    std::vector<engine::Ref<GUIRouletteSlot>> cachedSlots;
    // The slot whose reward is shown and paid. It stays null if no Winner slot could be created.
    engine::Ref<GUIRouletteSlot> rewardSlot;
    std::string rewardEffectKey;
    std::string rewardEffectSoundKey;
    std::string rewardJackpotSoundKey;
    // Borrowed from the skeleton data and compared by address, so they are useful only as long as
    // that data lives.
    const engine::EventData* spinEndEvent = nullptr;
    const engine::EventData* fadeStartEvent = nullptr;
    const engine::EventData* switchSoundEvent = nullptr;
    const engine::EventData* effectsStartEvent = nullptr;
    // Stays false until the skeleton data is available, which lets a later OnEnable try again.
    bool isEventsCached = false;
    // The developer overlay restarts the spin: its second end must not pay again.
    bool isRewardOpened = false;
};
