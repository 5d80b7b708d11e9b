/*
 * Shows one mission and lets the player claim its reward. Initialize stores the mission, writes
 * its texts and then paints its state, which selects the colours, the reward sprite and one of
 * three button groups. A tap on claim goes back through InitializeProgress, so the row is
 * repainted from the mission's new state rather than patched by hand.
 */
#include "screens/GUIDailyMissionSlot.h"

#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/MissionBase.h"
#include "progression/MissionProgressType.h"
#include "progression/MissionRewardType.h"
#include "screens/ScreenEffects.h"
#include "screens/ScreenText.h"

ENGINE_REGISTER_COMPONENT(GUIDailyMissionSlot);

namespace {

// Null entries are skipped, so a group may have empty places.
void ShowGroup(const std::vector<engine::Ref<engine::GameObject>>& group, bool active) {
    for (const auto& object : group) {
        if (object) object->SetActive(active);
    }
}

}  // namespace

void GUIDailyMissionSlot::OnEnable() {
    if (claimButton) claimButton->OnClick += {this, &GUIDailyMissionSlot::ClaimButton_OnClick};
}

void GUIDailyMissionSlot::OnDisable() {
    if (claimButton) claimButton->OnClick -= {this, &GUIDailyMissionSlot::ClaimButton_OnClick};
}

// Localizes on first use and keeps the text; an empty result is looked up again at the next call.
// The reference stays valid only as long as the slot.
const std::string& GUIDailyMissionSlot::RewardLocalizedText() {
    if (rewardLocalizedText.empty()) rewardLocalizedText = ScreenText::Localized(RewardTextKey);
    return rewardLocalizedText;
}

void GUIDailyMissionSlot::Initialize(MissionBase* mission) {
    // Must be stored first, as both calls below read it. With a null mission they return early and
    // the row keeps its old content.
    currentMission = mission;
    InitializeTexts();
    InitializeProgress();
}

void GUIDailyMissionSlot::InitializeTexts() {
    MissionBase* mission = currentMission.get();
    if (!mission) return;
    if (descriptionTextMesh) descriptionTextMesh->SetText(mission->MissionDescription());
    if (rewardTextMesh) rewardTextMesh->SetText(ScreenText::PlainNumber(mission->RewardValue()));
}

void GUIDailyMissionSlot::InitializeProgress() {
    MissionBase* mission = currentMission.get();
    if (!mission) return;
    const MissionProgressType state = mission->MissionProgressState();
    const bool isGems = mission->RewardType() == MissionRewardType::Gem;
    if (state == MissionProgressType::Claimed) {
        if (descriptionTextMesh) descriptionTextMesh->SetColor(lockedTextCommonColor);
        if (rewardTextMesh) rewardTextMesh->SetColor(lockedTextCommonColor);
        // The sprite depends on state and reward: a claimed gem mission takes lockedGemSpriteName,
        // and any reward other than a gem takes the coin name.
        ScreenText::SetSpriteIfKnown(rewardSprite.get(), isGems ? lockedGemSpriteName : lockedCoinSpriteName);
        ShowGroup(reachedButtonGroup, false);
        ShowGroup(progressButtonGroup, false);
        ShowGroup(claimedButtonGroup, true);
    } else {
        // Sets the normal colours again, so a slot reused after a claimed mission does not stay in
        // the locked colour.
        if (descriptionTextMesh) descriptionTextMesh->SetColor(descriptionTextUnlockedColor);
        if (rewardTextMesh) rewardTextMesh->SetColor(engine::Color::white());
        ScreenText::SetSpriteIfKnown(rewardSprite.get(), isGems ? unlockedGemSpriteName : unlockedCoinSpriteName);
        if (state == MissionProgressType::InProgress) {
            ShowGroup(reachedButtonGroup, false);
            ShowGroup(claimedButtonGroup, false);
            ShowGroup(progressButtonGroup, true);
            if (progressSprite) progressSprite->SetFillAmount(mission->MaxProgress());
            if (progressTextMesh) progressTextMesh->SetText(mission->CurrentProgressText());
        } else if (state == MissionProgressType::Reached) {
            ShowGroup(progressButtonGroup, false);
            ShowGroup(claimedButtonGroup, false);
            ShowGroup(reachedButtonGroup, true);
        }
    }
    // Comes last because the texts and active groups above can change what has to be laid out.
    if (rootLayouter) rootLayouter->UpdateLayout();
}

void GUIDailyMissionSlot::ClaimButton_OnClick() {
    MissionBase* mission = currentMission.get();
    // The state is checked at the tap itself, so a mission still in progress or already claimed
    // gives nothing.
    if (!mission || mission->MissionProgressState() != MissionProgressType::Reached) return;
    mission->Claim();
    InitializeProgress();
    // Without its own anchor the effect plays at the slot.
    ScreenEffects::PlayOnceLocal(ClaimEffectName, claimEffectTransform ? claimEffectTransform.get() : transform());
}
