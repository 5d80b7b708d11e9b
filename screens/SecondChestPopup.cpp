/*
 * Offers a rewarded video and, once it has been watched to the end, hides the popup and opens the
 * roulette screen. The watch button hands a callback to the reward logic, which reports back
 * through AdFinsh. Show clears the flag that AdFinsh sets, so one showing of the popup leads to
 * the roulette once at most. When no video is ready the player gets the NoVideo popup instead.
 */
#include "screens/SecondChestPopup.h"

#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/StatisticsManager.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/utils/QYDebug.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(SecondChestPopup);

void SecondChestPopup::OnEnable() {
    GUIPopup::OnEnable();
    // Paired with the Remove in OnDisable, which names the same object and method; a subscription
    // left behind would make one press run the handler twice.
    if (watchButton) watchButton->OnClick.Add({this, &SecondChestPopup::WatchButton_OnClick});
}

void SecondChestPopup::OnDisable() {
    if (watchButton) watchButton->OnClick.Remove({this, &SecondChestPopup::WatchButton_OnClick});
    GUIPopup::OnDisable();
}

void SecondChestPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // Each showing may grant the roulette once more.
    isRewardTaken = false;
    shineEffectHandler = ScreenEffects::CreateAtWorld(ShineEffectName, true, effectParentTransform.get());
}

void SecondChestPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    ScreenEffects::ClearAndHide(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void SecondChestPopup::WatchButton_OnClick() {
    QuelbyADRewardLogic* videos = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    if (videos && videos->IsADReady()) {
        QYDebug::LogT("QY-----second chest: rewarded video");
        // The reward logic outlives the popup: its callback reaches it only while it exists.
        const engine::Ref<SecondChestPopup> self(this);
        // The callback is registered before ShowAd so that the result has a receiver even if it
        // comes at once.
        videos->SetAdFinshResult([self](bool complete, const std::string& message) {
            if (SecondChestPopup* popup = self.get()) popup->AdFinsh(complete, message);
        });
        videos->ShowAd();
        return;
    }
    QYDebug::LogT("QY-----second chest: no rewarded video");
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::NoVideo, nullptr, true, true, false);
}

void SecondChestPopup::AdFinsh(bool complete, const std::string& message) {
    QYDebug::LogT("QY-----second chest video ended: ", complete, message);
    // A video that was cut short grants nothing, and the popup stays open for another try.
    if (!complete || isRewardTaken) return;
    isRewardTaken = true;
    // The roulette is requested from the hide callback, so the screen changes after the popup has
    // finished hiding. The callback captures nothing and does not depend on this popup.
    Hide([](GUIControl*) {
        if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
            screens->HideCurrentAndShow(GUIScreenType::Roulette, nullptr, false, true, false);
    });
}

void SecondChestPopup::CloseButton_OnClick() {
    GUIPopup::CloseButton_OnClick();
    // The skip is reported here and not in Hide, because a watched video goes through Hide as
    // well.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        const StatisticsManager::EventParameters parameters = {{"placement", std::string("SecondChestMenu")}};
        statistics->SendGameEvent(AnalyticsKeys::VIDEO_SKIP, &parameters, false);
    }
}
