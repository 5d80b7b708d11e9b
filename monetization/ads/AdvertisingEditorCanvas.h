/*
 * Declares the one canvas on which the editor's ad modules show test adverts. Callers reach it
 * through Template().Instance(), which puts a copy in the scene on demand, then call a show method
 * and learn of the close from the static OnEditorAdHide event. The two nested resource structs
 * split the caching: one keeps the loaded asset, the other the scene copy. References to the views
 * may be empty, and the methods check them before use.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "monetization/AdModule.h"
#include "monetization/ads/AdActionResultType.h"
#include "monetization/ads/AdModuleSettings.h"
#include "monetization/ads/BannerView.h"
#include "monetization/ads/CustomBannerSettings.h"
#include "monetization/ads/IEventAds.h"
#include "monetization/ads/SimpleTimer.h"
#include "monetization/ads/VideoSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplateRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"

namespace Modules::Advertising {

// The editor ad service's test canvas (templates/AdvertisingEditorCanvas):
// a full-screen advert panel with its kind, placement, countdown and close
// button, and the banner strip. Its buttons take input through the engine
// UI, apart from the game GUI's input switch.
class AdvertisingEditorCanvas : public engine::Component {
public:
    // A resource loaded on first use and cached.
    template <class T>
    struct ResourceAsset {
        explicit ResourceAsset(std::string path) : path(std::move(path)) {}
        T* Value() {
            // A null result is not remembered as a failure, so the next call tries to load again.
            if (!asset) asset = engine::Resources::Load<T>(path);
            return asset;
        }
        std::string path;
        // A plain pointer that this struct does not free.
        T* asset = nullptr;
    };

    // A template copied once to the scene root; a new copy is made when the
    // old one is gone.
    template <class T>
    struct ResourceSceneObject : ResourceAsset<engine::Template> {
        using ResourceAsset<engine::Template>::ResourceAsset;
        engine::GameObject* Instantiate() {
            // Tested on each call, because the copy can be destroyed while this cache lives on.
            if (!instance) {
                if (engine::Template* t = Value()) instance = engine::Instantiate(t);
            }
            return instance.get();
        }
        // Null when the template is missing or the copy has no T on its root object, so callers
        // must check. Even a caller that just wants to look creates the copy.
        T* Instance() {
            engine::GameObject* go = Instantiate();
            return go ? go->GetComponent<T>() : nullptr;
        }
        engine::Ref<engine::GameObject> instance;
    };

    using ShowCallback = engine::Action<AdActionResultType, int, const AdText&, const AdText&>;

    // One holder shared by all callers, which is what keeps them on the same canvas.
    static ResourceSceneObject<AdvertisingEditorCanvas>& Template();
    // Raised a scheduler step after an advert view was hidden.
    static engine::Event<::AdModule, AdActionResultType>& OnEditorAdHide();

    void ShowBanner(const std::string& placementName, const CustomBannerSettings& bannerSettings,
                    ShowCallback showCallback);
    // The callback is accepted but not called; OnEditorAdHide is the signal to wait for.
    void ShowInterstitial(const std::string& placementName, const VideoSettings& videoSettings,
                          const AdModuleSettings& moduleSettings, ShowCallback showCallback = nullptr);
    // An empty callback is allowed and means that no show report is scheduled.
    void ShowRewardedVideo(const std::string& placementName, const VideoSettings& videoSettings,
                           const AdModuleSettings& moduleSettings, ShowCallback showCallback);
    // Leaves the timers alone, so a caller closing a full-screen advert has to clear the countdown
    // itself, as the button and hot keys do.
    void HideAdView(::AdModule module, AdActionResultType resultStatus);
    void ChangeCloseButtonActivity(bool isActive);
    void CloseButton_OnClick();

    float RemainingTime() const { return timer.RemainingTime(); }
    ::AdModule CurrentModule() const { return currentModule; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Ref<engine::UI::Button> closeButton;
    engine::Ref<BannerView> bannerView;
    engine::Ref<engine::GameObject> fullScreenAdView;
    engine::Ref<engine::UI::Text> fullScreenAdText;
    engine::Ref<engine::UI::Text> timerText;
    engine::Ref<engine::UI::Text> placementText;
    engine::TemplateRef eventSystemTemplate;
    engine::Ref<engine::UI::CanvasScaler> canvasScaler;

    // Pairs each reference with the name a visitor sees it under; a new reference must be added
    // here to be visited.
    template <class V>
    void Fields(V& v) {
        v("closeButton", closeButton);
        v("bannerView", bannerView);
        v("fullScreenAdView", fullScreenAdView);
        v("fullScreenAdText", fullScreenAdText);
        v("timerText", timerText);
        v("placementText", placementText);
        v("eventSystemTemplate", eventSystemTemplate);
        v("canvasScaler", canvasScaler);
    }

private:
    void CallShowCallback(ShowCallback showCallback);
    void SetFullScreenAdTexts(::AdModule module, const std::string& placementName);

    // Full-screen countdown; it feeds the timer text and decides between Skip and Success.
    SimpleTimer timer{0.0f, nullptr};
    // Delay before the interstitial's close button appears, run separately from the countdown.
    SimpleTimer interstitialCloseButtonTimer{0.0f, nullptr};
    ::AdModule currentModule = ::AdModule::None;
    // Replaced for a module at each of its shows; only the current module's list is polled.
    std::map<::AdModule, std::vector<AdModuleSettings::AdCloseStatusHotKey>> moduleHotKeys;
    // Set by the full-screen shows and applied to both timers; a banner show leaves it unchanged.
    bool shouldTimersUseUnscaledDeltaTime = false;
};

}  // namespace Modules::Advertising
