/*
 * Declares a popup that shows the state of MissionsManager and holds little of its own. Its layout
 * parts are public references listed in Fields, and the source tests them for null before use, so
 * a part left unset is skipped. The private members are the link to the manager's list, the reused
 * rows, the bonus state and small caches. InitializeItems, InitializeMasks and InitializeProgress
 * are separate steps because the manager's events repeat only some of them.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/scroll/UIScrollView.h"
#include "guikit/sprites/UIProgressBar.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/resources/TemplateRef.h"
#include "platform/time/DateTime.h"
#include "screens/GUIDailyMissionSlot.h"
#include "screens/GUIPopup.h"
#include "screens/MainRewardStateType.h"

// Named here only through pointers and Ref; the source file includes the full types.
class MissionBase;
class MissionsManager;
class ParticleSystemHandler;

// The day's missions, one row each (reached first, claimed last), and their
// bonus: its value, the claimed count, its claim once all are claimed and a
// countdown to the next set once it is taken.
class DailyMissionsPopup : public GUIPopup {
public:
    // Gap between two rows before scaling; the source multiplies it by the GUI multiplier.
    static constexpr float MISSION_SLOTS_OFFSET = 15.0f;
    static constexpr const char* STANDART_DATE_FORMAT = "HH:mm:ss";
    static constexpr const char* IdleEffectName = "FxDailyMissionGoldIdleShine";

    engine::TemplateRef missionSlotTemplate;  // a GUIDailyMissionSlot template
    engine::Ref<UIScrollView> missionScrollView;
    // Its received height is the visible window, taken off the scroll length.
    engine::Ref<GUILayoutCell> scrollViewCell;
    // Collects the layouter objects of the rows in its handler list.
    engine::Ref<GUILayoutCell> scrollParentCell;
    engine::Ref<GUILayouter> scrollParentLayouter;
    // Its received height is added to the scroll length on top of the rows.
    engine::Ref<GUILayoutCell> scrollOffsetParentCell;
    engine::Ref<SpriteTextMesh> rewardValueTextMesh;
    engine::Ref<SpriteTextMesh> progressTextMesh;
    engine::Ref<UIProgressBar> progressSprite;
    engine::Ref<engine::UIItem> claimButton;
    engine::Ref<SpriteTextMesh> timerTextMesh;
    engine::Ref<engine::UIItem> backgroundButton;
    engine::Ref<GUILayouter> mainRewardSlotRootLayouter;
    // InitializeProgress shows one of these three groups and hides the other two, so an object
    // placed in two groups would follow whichever call comes last.
    std::vector<engine::Ref<engine::GameObject>> progressGroup;
    std::vector<engine::Ref<engine::GameObject>> timerGroup;
    std::vector<engine::Ref<engine::GameObject>> claimGroup;
    engine::Ref<GUILayoutCell> topMaskCell;
    engine::Ref<GUILayouter> topMaskLayouter;
    engine::Ref<GUILayoutCell> bottomMaskCell;
    engine::Ref<GUILayouter> bottomMaskLayouter;
    // Both scale tweens restart whenever a mission is claimed.
    engine::Ref<Modules::Legacy::Tweens::TweenScale> tweenButtonBounceScale;
    engine::Ref<Modules::Legacy::Tweens::TweenScale> tweenMainRewardScale;
    // Parent for the idle effect and for the burst played when the bonus is claimed.
    engine::Ref<engine::Transform> mainRewardIdleEffectAnchor;
    engine::Ref<GUILayouter> popupRootLayouter;

    template <class V>
    void Fields(V& v) {
        // The base fields are visited first. A new reference has to be added here as well, or the
        // visitor does not see it.
        GUIPopup::Fields(v);
        v("missionSlotTemplate", missionSlotTemplate);
        v("missionScrollView", missionScrollView);
        v("scrollViewCell", scrollViewCell);
        v("scrollParentCell", scrollParentCell);
        v("scrollParentLayouter", scrollParentLayouter);
        v("scrollOffsetParentCell", scrollOffsetParentCell);
        v("rewardValueTextMesh", rewardValueTextMesh);
        v("progressTextMesh", progressTextMesh);
        v("progressSprite", progressSprite);
        v("claimButton", claimButton);
        v("timerTextMesh", timerTextMesh);
        v("backgroundButton", backgroundButton);
        v("mainRewardSlotRootLayouter", mainRewardSlotRootLayouter);
        v("progressGroup", progressGroup);
        v("timerGroup", timerGroup);
        v("claimGroup", claimGroup);
        v("topMaskCell", topMaskCell);
        v("topMaskLayouter", topMaskLayouter);
        v("bottomMaskCell", bottomMaskCell);
        v("bottomMaskLayouter", bottomMaskLayouter);
        v("tweenButtonBounceScale", tweenButtonBounceScale);
        v("tweenMainRewardScale", tweenMainRewardScale);
        v("mainRewardIdleEffectAnchor", mainRewardIdleEffectAnchor);
        v("popupRootLayouter", popupRootLayouter);
    }

    static engine::Event<>& OnNotificationStateChanged();
    // "{0:00}:{1:00}:{2:00}" of the span's hours (the day part), minutes and seconds.
    static std::string CountdownText(engine::TimeSpan left);
    // Reached first, then in progress, claimed last, by the exchange pass.
    static void OrderMissions(std::vector<engine::Ref<MissionBase>>& missions);

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void InitializeItems();
    void InitializeMasks();
    void InitializeProgress();
    void UpdateTimerLabel(float deltaTime);
    // Not const, because the first measurement is stored in yOffset.
    float YOffset();

    MainRewardStateType MainRewardCurrentState() const { return mainRewardCurrentState; }
    const std::vector<engine::Ref<GUIDailyMissionSlot>>& MissionSlots() const { return currentMissionsSlots; }

private:
    MissionsManager* CachedMissionsManager();
    void PlayIdleEffect();
    void StopIdleEffect();
    void WriteCountdown();
    void ClaimButton_OnClick();
    void BackgroundButton_OnClick() { CloseButton_OnClick(); }
    void MissionsManager_OnMissionClaimed(MissionBase* mission);
    void MissionsManager_OnMissionsGenerated();

    // Not owned; it points into the manager and is null until InitializeItems has found one.
    std::vector<engine::Ref<MissionBase>>* currentMissions = nullptr;
    // Can hold more rows than there are missions; the surplus ones are inactive.
    std::vector<engine::Ref<GUIDailyMissionSlot>> currentMissionsSlots;
    MainRewardStateType mainRewardCurrentState = MainRewardStateType::None;
    // Negative means not measured yet.
    float yOffset = -1.0f;
    // Kept between shows once PlayIdleEffect has created it.
    engine::Ref<ParticleSystemHandler> rewardIdleEffect;
    engine::Ref<MissionsManager> cachedMissionsManager;
    // Starts at the one-second limit, so the first Update passes the test at once instead of
    // waiting.
    float currentTimerTime = 1.0f;
};
