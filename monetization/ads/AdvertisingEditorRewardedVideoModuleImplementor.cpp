/*
 * Opens the rewarded video test panel on the editor canvas and passes it Invoke_OnAdShow as the
 * show callback. A Success reported through it clears the availability flag; without a canvas
 * nothing is shown and nothing is reported.
 */
#include "monetization/ads/AdvertisingEditorRewardedVideoModuleImplementor.h"

#include "monetization/ads/AdvertisingEditorCanvas.h"

namespace Modules::Advertising {

void AdvertisingEditorRewardedVideoModuleImplementor::ShowVideo(const std::string& placementName) {
    if (AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance()) {
        canvas->ShowRewardedVideo(placementName, advertisingEditorSettings->videoSettings,
                                  advertisingEditorSettings->rewardedVideoModuleSettings,
                                  AdvertisingEditorCanvas::ShowCallback(
                                      this, &AdvertisingEditorRewardedVideoModuleImplementor::Invoke_OnAdShow));
    }
}

}  // namespace Modules::Advertising
