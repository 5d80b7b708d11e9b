/*
 * Passes the editor banner's show and hide to the shared test canvas, which reports the show back
 * through Invoke_OnAdShow.
 */
#include "monetization/ads/AdvertisingEditorBannerModuleImplementor.h"

#include "monetization/ads/AdvertisingEditorCanvas.h"

namespace Modules::Advertising {

void AdvertisingEditorBannerModuleImplementor::ShowBanner(const std::string& placementName) {
    if (AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance()) {
        canvas->ShowBanner(
            placementName, advertisingEditorSettings->customBannerSettings,
            AdvertisingEditorCanvas::ShowCallback(this, &AdvertisingEditorBannerModuleImplementor::Invoke_OnAdShow));
    }
}

// Asking for the instance creates the canvas if there is none, so a hide without an earlier show
// still raises the hide event.
void AdvertisingEditorBannerModuleImplementor::HideBanner() {
    if (AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance())
        canvas->HideAdView(::AdModule::Banner, AdActionResultType::Success);
}

}  // namespace Modules::Advertising
