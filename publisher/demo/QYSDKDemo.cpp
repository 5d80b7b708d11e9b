/*
 * Runs the sample panel: the first enable starts the plug-in and wires each assigned button to a
 * click handler. The advert handlers fetch their logic by its Instance call, leave when it is
 * missing or not ready, and otherwise store a result delegate before showing the advert. Payment
 * passes its delegate along with the call, while the tracker event goes out without a result
 * delegate.
 */
#include "publisher/demo/QYSDKDemo.h"

#include "platform/resources/ComponentRegistry.h"
#include "platform/time/DateTime.h"
#include "platform/ui/EventSystem.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/plugin/QuelbyBigQueryTracker.h"
#include "publisher/plugin/QuelbyPlugin.h"
#include "publisher/plugin/QuelbySDKEvent.h"
#include "publisher/utils/QYDebug.h"
#include "publisher/utils/QYStatic.h"

ENGINE_REGISTER_COMPONENT(QYSDKDemo);

void QYSDKDemo::Awake() {
    // The template is instantiated only when no event system is current, so a scene that has one
    // does not get a second. An empty template is skipped.
    if (!engine::UI::EventSystem::current() && !eventSystemTemplate.empty()) {
        eventSystemTemplate.Instantiate(transform());
    }
}

void QYSDKDemo::OnEnable() {
    // A panel can be enabled many times. Without this flag each enable would add the listeners
    // again, and one click would then run its handler several times.
    if (!FirstInit) return;
    FirstInit = false;
    // The plug-in is started before the buttons are bound, so the managers have been requested by
    // the time a click can arrive.
    QuelbyPlugin::Instance()->Init();
    // Delegates bound to this component do nothing once it is destroyed, so
    // an advert logic that keeps one after the panel is gone calls nothing.
    auto bind = [this](const engine::Ref<engine::UI::Button>& button, void (QYSDKDemo::*handler)()) {
        // A button left unassigned in the scene is skipped, so a panel with only some of the
        // buttons still works.
        if (engine::UI::Button* b = button.get()) b->onClick.AddListener({this, handler});
    };
    bind(NativeButton, &QYSDKDemo::NaitvClick);
    bind(BannerButton, &QYSDKDemo::BannerClick);
    bind(RewardButton, &QYSDKDemo::RewardClick);
    bind(PayButton, &QYSDKDemo::PayClick);
    bind(BannerShowButton, &QYSDKDemo::BannerShowButtonClick);
    bind(BannerHideButton, &QYSDKDemo::BannerHideButtonClick);
    bind(EventButton, &QYSDKDemo::EventButtonClick);
}

void QYSDKDemo::NaitvClick() {
    QuelbyADInterstitialLogic* logic = QuelbyADInterstitialLogic::Instance();
    if (!logic || !logic->IsADReady()) return;
    // Set before ShowAd, so a result that arrives during that call already finds its handler.
    logic->OnAdFinshResult = {this, &QYSDKDemo::InterstitialCloseCallBack};
    logic->ShowAd();
}

void QYSDKDemo::BannerClick() {}

void QYSDKDemo::RewardClick() {
    QuelbyADRewardLogic* logic = QuelbyADRewardLogic::Instance();
    if (!logic || !logic->IsADReady()) return;
    // Assigned again on every click; AdFinsh does not clear it, unlike the interstitial's
    // callback.
    logic->OnAdFinshResult = {this, &QYSDKDemo::AdFinsh};
    logic->ShowAd();
}

void QYSDKDemo::PayClick() {
    if (QuelbySDKPay* pay = QuelbySDKPay::Instance())
        pay->OnPay(PayItemId, PayAmount, {this, &QYSDKDemo::PayFinshResult});
}

void QYSDKDemo::BannerShowButtonClick() {
    QuelbyADBannerLogic* banner = QuelbyADBannerLogic::Instance();
    if (!banner) return;
    // The location is chosen before the banner is enabled, so enabling already works with
    // MiddleUP.
    banner->SetBannerLocation(QYBannerLocationEnum::MiddleUP);
    banner->SetAdEnable(true);
}

void QYSDKDemo::BannerHideButtonClick() {
    if (QuelbyADBannerLogic* banner = QuelbyADBannerLogic::Instance()) banner->SetAdEnable(false);
}

void QYSDKDemo::EventButtonClick() {
    QuelbySDKEvent* events = QuelbySDKEvent::Instance();
    // The tracker exists only after the event manager's Init has run, so both the manager and the
    // tracker can be null here.
    QuelbyBigQueryTracker* tracker = events ? events->QYEvent() : nullptr;
    if (!tracker) return;
    auto builder = tracker->CreateBuilder("groupId", "eventId", true);
    builder->SetP1("p1").SetP2("p2").SetP3(3).SetP4(4).SetP5("p5");
    builder->SetElapsedTime(engine::DateTime::Now().Ticks());
    // Nothing is sent until Add, which stamps the time, time zone offset and session id over the
    // collected fields.
    builder->Add(QYEvent::LoadAdSuccessID);
}

void QYSDKDemo::InterstitialCloseCallBack(bool, const std::string&) {
    // Clears the handler after one result; the next click on the button sets it again.
    if (QuelbyADInterstitialLogic* logic = QuelbyADInterstitialLogic::Instance()) logic->OnAdFinshResult = nullptr;
}

void QYSDKDemo::AdFinsh(bool, const std::string&) {
    if (QYDebug::IsDebug) QYDebug::Log("AdFinsh");
}

void QYSDKDemo::PayFinshResult(QYADPayEnum, const std::string&) {
    if (QYDebug::IsDebug) QYDebug::Log("PayFinshResult");
}
