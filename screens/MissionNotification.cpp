/*
 * Shows a toast when a mission is reached, for as long as the component is enabled. The event
 * handler resets the control to hidden, sets the text and the end height, and shows the control;
 * the callback of that call then plays an icon effect and schedules the slide-out. The pending
 * task is kept in hideTask, so a new mission can cancel it and start the cycle again.
 */
#include "screens/MissionNotification.h"

#include "flight/CustomAdvertisingManager.h"
#include "flight/TransformMode.h"
#include "framework/Scheduler.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/MissionBase.h"
#include "progression/MissionsManager.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(MissionNotification);

void MissionNotification::OnEnable() {
    MissionsManager::OnMissionReached() += {this, &MissionNotification::MissionsManager_OnMissionReached};
}

void MissionNotification::OnDisable() {
    MissionsManager::OnMissionReached() -= {this, &MissionNotification::MissionsManager_OnMissionReached};
}

void MissionNotification::Initialize(bool isImmediately) {
    if (tweenPosition) {
        tweenPosition->SetOnFinishedDelegate(nullptr);
        // The start lies at y = -300, below both possible end heights (0 and 90), so the toast
        // travels upwards.
        tweenPosition->beginPosition = {0.0f, -NOTIFICATION_START_Y_POSITION, 0.0f};
    }
    if (mainGUIControl) mainGUIControl->Hide(nullptr, isImmediately, true);
}

void MissionNotification::CancelPendingHide() {
    if (!hideTask) return;
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleTask(hideTask);
    hideTask.reset();
}

void MissionNotification::MissionsManager_OnMissionReached(MissionBase* mission) {
    // A pending slide-out of the previous toast would cut this one's rest short.
    CancelPendingHide();
    Initialize(true);
    if (missionDescriptionTextMesh && mission) missionDescriptionTextMesh->SetText(mission->MissionDescription());
    // The layout has to follow SetText, or it would be worked out from the previous text.
    if (textRootLayouter) textRootLayouter->UpdateLayout();
    if (tweenPosition) {
        CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance();
        const bool isBanner = ads && ads->IsBannerShowing();
        // Decided anew for each toast: with a banner showing it rests at y = 90, otherwise at y =
        // 0.
        tweenPosition->endPosition = {0.0f, isBanner ? ANDROID_BANNER_OFFSET : 0.0f, 0.0f};
    }
    if (!mainGUIControl) return;
    engine::Ref<MissionNotification> self(this);
    mainGUIControl->Show([self](GUIControl*) {
        if (self) self->Arrived();
    });
}

void MissionNotification::Arrived() {
    // Created on the first arrival that has an anchor, then replayed on later ones.
    if (!effectHandler && effectAnchor) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            effectHandler =
                effects->CreateSystem("FxMissionNotificationIconIncome", false, engine::Vector3::zero(),
                                      engine::Quaternion::identity(), effectAnchor->transform(), TransformMode::Local);
        }
    }
    if (effectHandler) effectHandler->Play(true);
    CancelPendingHide();
    engine::Ref<MissionNotification> self(this);
    if (auto* scheduler = Modules::General::Scheduler::Instance()) {
        hideTask = scheduler->CallMethodWithDelay(
            this,
            [self] {
                if (!self) return;
                // The task has fired, so its handle is dropped before the slide-out; a later
                // CancelPendingHide then has nothing to unschedule.
                self->hideTask.reset();
                self->Initialize(false);
            },
            delayBeforeHiding, false);
    }
}
