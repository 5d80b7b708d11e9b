#pragma once
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/resources/TemplateRef.h"
#include "platform/sprites/BaseSprite.h"
#include "screens/DailyGiftType.h"
#include "screens/GUIDailyGiftCell.h"
#include "screens/GUIScreen.h"
#include "screens/IGUIScreenBackButton.h"

class GiftManager;

// The daily gift calendar: one cell per day of the current sequence, today's
// gift large with its reward, and the claim that pays it and leaves for the
// menu (or the roulette for a chest).
class DailyGiftScreen : public GUIScreen, public IGUIScreenBackButton {
public:
    static constexpr const char* DAY_NUMBER_LABEL_KEY = "ui.dailygift.next.description";
    static constexpr const char* ShowTimePrefsKey = "QY_ShowTime";
    static constexpr const char* SparkleEffectName = "FxDailyGiftSparkle";

    std::vector<engine::Ref<GUILayoutCell>> parentCells;
    engine::TemplateRef cellTemplate;  // a GUIDailyGiftCell template
    engine::Ref<engine::BaseSprite> mainRewardSprite;
    engine::Ref<engine::BaseSprite> mainRewardLabelSprite;
    engine::Ref<SpriteTextMesh> mainRewardTopLabel;
    std::vector<engine::Ref<SpriteTextMesh>> mainRewardLabels;
    engine::Ref<engine::UIItem> claimButton;
    float delayBeforeHide = 0.5f;

    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("parentCells", parentCells);
        v("cellTemplate", cellTemplate);
        v("mainRewardSprite", mainRewardSprite);
        v("mainRewardLabelSprite", mainRewardLabelSprite);
        v("mainRewardTopLabel", mainRewardTopLabel);
        v("mainRewardLabels", mainRewardLabels);
        v("claimButton", claimButton);
        v("delayBeforeHide", delayBeforeHide);
    }

    // Today's gift was claimed (the screen grants the reward itself).
    static engine::Event<>& OnGiftClaimed();
    // Whole seconds since 1970 UTC, as the int the preference holds.
    static int UnixSecondsForPrefs(std::int64_t seconds);

    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    float MutedSoundsVolume() override { return 0.0f; }
    void ApplyBackAction() override;

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<engine::Ref<GUIDailyGiftCell>>& DailyGiftCells() const { return dailyGiftCells; }
    GUIDailyGiftCell* CurrentDailyGiftCell() const { return currentDailyGiftCell.get(); }
    int CurrentReward() const { return currentReward; }
    DailyGiftType CurrentGiftType() const { return currentGiftType; }
    bool IsClaimed() const { return isClaimed; }

private:
    void Fill();
    void ClaimButton_OnClick();
    void Leave();

    std::vector<engine::Ref<GUIDailyGiftCell>> dailyGiftCells;
    engine::Ref<GUIDailyGiftCell> currentDailyGiftCell;
    int currentReward = 0;
    DailyGiftType currentGiftType = DailyGiftType::None;
    engine::Ref<GiftManager> cachedGiftManager;
    bool isClaimed = false;
};
