/*
 * Declares a mission row whose look is split in two: texts that depend on the mission alone, and
 * progress that depends on its state. Initialize runs both parts, while InitializeProgress can run
 * alone once the state has moved on. The sprite names, colours and button groups are data from
 * Fields, so the code only chooses among them.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/sprites/UIProgressBar.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/math/Color.h"
#include "platform/sprites/BaseSprite.h"

class MissionBase;

// One row of the missions popup: the mission's description, reward and
// progress, and its claim button once reached.
class GUIDailyMissionSlot : public engine::Component {
public:
    static constexpr const char* RewardTextKey = "ui.popup.dailymissionspopup.slot.reward";
    static constexpr const char* ClaimEffectName = "FxDailyMissionUnlockButton";

    engine::Ref<engine::BaseSprite> missionIconSprite;
    engine::Ref<SpriteTextMesh> headerTextMesh;
    engine::Ref<SpriteTextMesh> descriptionTextMesh;
    engine::Ref<SpriteTextMesh> rewardTextMesh;
    engine::Ref<SpriteTextMesh> progressTextMesh;
    engine::Ref<engine::BaseSprite> rewardSprite;
    engine::Ref<engine::UIItem> claimButton;
    // Used for the description until the mission is claimed; the reward text is then plain white.
    engine::Color descriptionTextUnlockedColor = engine::Color::white();
    // Colours both the description and the reward once the mission is claimed.
    engine::Color lockedTextCommonColor = engine::Color::white();
    engine::Ref<GUILayouter> rootLayouter;
    engine::Ref<GUILayoutCell> rootLayoutCell;
    std::string collectionData;
    // One of these four names is chosen by reward type and by whether the mission is claimed.
    std::string unlockedCoinSpriteName;
    std::string lockedCoinSpriteName;
    std::string unlockedGemSpriteName;
    std::string lockedGemSpriteName;
    engine::Ref<UIProgressBar> progressSprite;
    // Only one of the three groups is meant to be active; InitializeProgress switches the other
    // two off before it turns one on.
    std::vector<engine::Ref<engine::GameObject>> reachedButtonGroup;
    std::vector<engine::Ref<engine::GameObject>> progressButtonGroup;
    std::vector<engine::Ref<engine::GameObject>> claimedButtonGroup;
    // Optional; the slot's own transform is used when it is null.
    engine::Ref<engine::Transform> claimEffectTransform;

    template <class V>
    void Fields(V& v) {
        v("missionIconSprite", missionIconSprite);
        v("headerTextMesh", headerTextMesh);
        v("descriptionTextMesh", descriptionTextMesh);
        v("rewardTextMesh", rewardTextMesh);
        v("progressTextMesh", progressTextMesh);
        v("rewardSprite", rewardSprite);
        v("claimButton", claimButton);
        v("descriptionTextUnlockedColor", descriptionTextUnlockedColor);
        v("lockedTextCommonColor", lockedTextCommonColor);
        v("rootLayouter", rootLayouter);
        v("rootLayoutCell", rootLayoutCell);
        v("collectionData", collectionData);
        v("unlockedCoinSpriteName", unlockedCoinSpriteName);
        v("lockedCoinSpriteName", lockedCoinSpriteName);
        v("unlockedGemSpriteName", unlockedGemSpriteName);
        v("lockedGemSpriteName", lockedGemSpriteName);
        v("progressSprite", progressSprite);
        v("reachedButtonGroup", reachedButtonGroup);
        v("progressButtonGroup", progressButtonGroup);
        v("claimedButtonGroup", claimedButtonGroup);
        v("claimEffectTransform", claimEffectTransform);
    }

    void OnEnable() override;
    void OnDisable() override;

    void Initialize(MissionBase* mission);
    // Writes the description and reward value only; their colours come from InitializeProgress.
    void InitializeTexts();
    // Reads the mission afresh at each call and does nothing while no mission is set.
    void InitializeProgress();
    MissionBase* CurrentMission() const { return currentMission.get(); }
    const std::string& RewardLocalizedText();

private:
    void ClaimButton_OnClick();

    // Null until Initialize, and a claim tap is ignored until then.
    engine::Ref<MissionBase> currentMission;
    // Empty means not localized yet.
    std::string rewardLocalizedText;
};
