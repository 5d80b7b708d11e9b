/*
 * Runs the editor's test adverts on one shared canvas. A show call makes its module current,
 * stores that module's hot keys and sets up the banner or the full-screen panel; banner and
 * rewarded shows then report success through the scheduler. Update advances the timers and turns
 * hot keys into hides, while the close button picks its result from the time left. Both ways of
 * closing meet in HideAdView, which changes the view at once and raises the static hide event
 * later.
 */
#include "monetization/ads/AdvertisingEditorCanvas.h"

#include <cmath>

#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "platform/camera/Screen.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"

namespace Modules::Advertising {

ENGINE_REGISTER_COMPONENT(AdvertisingEditorCanvas);

namespace {

// Grouped in one struct so that a single assignment resets the template cache and the event
// together.
struct CanvasStatics {
    AdvertisingEditorCanvas::ResourceSceneObject<AdvertisingEditorCanvas> canvasTemplate{"AdvertisingEditorCanvas"};
    engine::Event<::AdModule, AdActionResultType> onEditorAdHide;
};

CanvasStatics& Statics() {
    static CanvasStatics s;
    // Being static, it is registered once, on first access. Running it drops the cached template,
    // the reference to the scene copy and the handlers on the hide event.
    static engine::StaticReset reset{"AdvertisingEditorCanvas", [] { s = CanvasStatics{}; }};
    return s;
}

}  // namespace

AdvertisingEditorCanvas::ResourceSceneObject<AdvertisingEditorCanvas>& AdvertisingEditorCanvas::Template() {
    return Statics().canvasTemplate;
}

engine::Event<::AdModule, AdActionResultType>& AdvertisingEditorCanvas::OnEditorAdHide() {
    return Statics().onEditorAdHide;
}

void AdvertisingEditorCanvas::Awake() {
    if (engine::GameObject* view = fullScreenAdView.get()) view->SetActive(false);
    if (BannerView* banner = bannerView.get()) banner->gameObject()->SetActive(false);
    // An event system already in the scene is kept; a second one is not added beside it.
    if (!engine::UI::EventSystem::current() && !eventSystemTemplate.empty()) {
        eventSystemTemplate.Instantiate(transform());
    }
    if (engine::UI::CanvasScaler* scaler = canvasScaler.get()) {
        // Matches the screen size at this moment, for example 1920 by 1080. A later resize is not
        // followed.
        scaler->referenceResolution = {static_cast<float>(engine::Screen::width()),
                                       static_cast<float>(engine::Screen::height())};
    }
}

void AdvertisingEditorCanvas::OnEnable() {
    if (engine::UI::Button* button = closeButton.get())
        button->onClick.AddListener(engine::Action<>(this, &AdvertisingEditorCanvas::CloseButton_OnClick));
}

// Pairs with OnEnable, so switching the canvas off and on does not stack up listeners and close
// twice per click.
void AdvertisingEditorCanvas::OnDisable() {
    if (engine::UI::Button* button = closeButton.get())
        button->onClick.RemoveListener(engine::Action<>(this, &AdvertisingEditorCanvas::CloseButton_OnClick));
}

void AdvertisingEditorCanvas::Update() {
    // Both timers follow the clock chosen by the last full-screen show. Unscaled time keeps the
    // countdown running while game time is slowed or stopped.
    const float frameTime =
        shouldTimersUseUnscaledDeltaTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    interstitialCloseButtonTimer.CustomUpdate(frameTime);
    timer.CustomUpdate(frameTime);
    // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time has run out.
    if (engine::UI::Text* text = timerText.get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(timer.RemainingTime()))));

    // Looked up with find, because indexing would add an empty list for a module that was not
    // shown.
    auto hotKeys = moduleHotKeys.find(currentModule);
    if (hotKeys == moduleHotKeys.end()) return;
    // A copy: a hide may lead to a new show that replaces the list.
    const auto entries = hotKeys->second;
    // Kept for the same reason as the copied list: each hide in the loop must name the module
    // whose keys are being checked.
    const ::AdModule module = currentModule;
    for (const auto& entry : entries) {
        if (!engine::Input::GetKeyDown(entry.hotkey)) continue;
        // The close button keeps its listener: a hot key must not leave the
        // next advert without a working close button.
        HideAdView(module, entry.closeResultType);
        timer.ResetTimer(0.0f, nullptr);
    }
}

void AdvertisingEditorCanvas::ShowBanner(const std::string& placementName, const CustomBannerSettings& bannerSettings,
                                         ShowCallback showCallback) {
    // Makes Update poll the banner's hot keys. The timers are left as they were, since a banner
    // has no countdown.
    currentModule = ::AdModule::Banner;
    moduleHotKeys[::AdModule::Banner] = bannerSettings.hotKeys;
    if (BannerView* banner = bannerView.get()) banner->Show(bannerSettings, placementName);
    CallShowCallback(std::move(showCallback));
}

void AdvertisingEditorCanvas::ShowInterstitial(const std::string& placementName, const VideoSettings& videoSettings,
                                               const AdModuleSettings& moduleSettings, ShowCallback /*showCallback*/) {
    currentModule = ::AdModule::Interstitial;
    moduleHotKeys[::AdModule::Interstitial] = moduleSettings.hotKeys;
    ChangeCloseButtonActivity(false);
    shouldTimersUseUnscaledDeltaTime = videoSettings.shouldUseUnscaledDeltaTime;
    // The countdown has not advanced when the close at the end of this method reads it, so a
    // duration above zero ends as Skip and a zero duration as Success.
    timer.ResetTimer(videoSettings.fullScreenAdDuration, nullptr);
    // The timer is a member, so its callback, which captures this, does not outlive the canvas.
    interstitialCloseButtonTimer.ResetTimer(videoSettings.interstitialCloseButtonDelay,
                                            [this] { ChangeCloseButtonActivity(true); });
    SetFullScreenAdTexts(::AdModule::Interstitial, placementName);
    // The test interstitial closes in the same call; its show is never reported.
    CloseButton_OnClick();
}

void AdvertisingEditorCanvas::ShowRewardedVideo(const std::string& placementName, const VideoSettings& videoSettings,
                                                const AdModuleSettings& moduleSettings, ShowCallback showCallback) {
    currentModule = ::AdModule::RewardedVideo;
    moduleHotKeys[::AdModule::RewardedVideo] = moduleSettings.hotKeys;
    // Unlike the interstitial, the video can be closed from the start; closing early costs the
    // Success result.
    ChangeCloseButtonActivity(true);
    shouldTimersUseUnscaledDeltaTime = videoSettings.shouldUseUnscaledDeltaTime;
    timer.ResetTimer(videoSettings.fullScreenAdDuration, nullptr);
    SetFullScreenAdTexts(::AdModule::RewardedVideo, placementName);
    CallShowCallback(std::move(showCallback));
}

void AdvertisingEditorCanvas::CloseButton_OnClick() {
    // With a 30 second advert, closing after 12 leaves 18 and gives Skip; closing at 0 gives
    // Success. The result must be taken before the timer is cleared below, or each close would
    // count as Success.
    HideAdView(currentModule, timer.RemainingTime() > 0.0f ? AdActionResultType::Skip : AdActionResultType::Success);
    timer.ResetTimer(0.0f, nullptr);
}

void AdvertisingEditorCanvas::HideAdView(::AdModule module, AdActionResultType resultStatus) {
    switch (module) {
        case ::AdModule::RewardedVideo:
        case ::AdModule::Interstitial:
            if (engine::GameObject* view = fullScreenAdView.get()) view->SetActive(false);
            break;
        case ::AdModule::Banner:
            if (BannerView* banner = bannerView.get()) banner->Hide();
            break;
        default:
            // An unknown kind, including None before the first show, returns here, so no hide
            // event is scheduled.
            CustomDebug::LogError("Try to hide advertising with unknown type!");
            return;
    }
    // Deferred so that listeners run after the caller has finished, for instance after the close
    // button has cleared the timer. The lambda holds copies of the module and result, so a new
    // show in between does not change what is reported.
    General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [module, resultStatus] {
            // Fetched when the step runs, so it finds the event as it stands after any reset.
            auto& hidden = OnEditorAdHide();
            if (!hidden.Empty()) hidden.Invoke(module, resultStatus);
        },
        0.0f, false);
}

void AdvertisingEditorCanvas::ChangeCloseButtonActivity(bool isActive) {
    if (engine::UI::Button* button = closeButton.get()) button->gameObject()->SetActive(isActive);
}

// The report waits for the scheduler, so the show method returns to its caller before the callback
// runs. It carries fixed test values: Success, no delay, no error.
void AdvertisingEditorCanvas::CallShowCallback(ShowCallback showCallback) {
    if (!showCallback) return;
    General::Scheduler::Instance()->CallMethodWithDelay(
        this, [showCallback] { showCallback(AdActionResultType::Success, 0, std::nullopt, AdText("adIdentifier")); },
        0.0f, false);
}

// Also makes the panel visible, which the name does not tell; both full-screen shows depend on it.
void AdvertisingEditorCanvas::SetFullScreenAdTexts(::AdModule module, const std::string& placementName) {
    if (engine::GameObject* view = fullScreenAdView.get()) view->SetActive(true);
    if (engine::UI::Text* text = fullScreenAdText.get()) text->SetText(engine::EnumToString(module));
    if (engine::UI::Text* text = placementText.get()) text->SetText(placementName);
}

}  // namespace Modules::Advertising
