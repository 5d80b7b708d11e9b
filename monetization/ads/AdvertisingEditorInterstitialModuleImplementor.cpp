/*
 * Serves an interstitial request in two independent steps: the publisher's gate runs first, then
 * the test view is opened on the editor canvas whatever the gate decided. The gate keeps its state
 * in two stored preferences, a request count and an alternating index, so its rhythm carries on
 * after a restart.
 */
#include "monetization/ads/AdvertisingEditorInterstitialModuleImplementor.h"

#include "monetization/ads/AdvertisingEditorCanvas.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/utils/QYDebug.h"

namespace Modules::Advertising {

void AdvertisingEditorInterstitialModuleImplementor::ShowInterstitial(const std::string& placementName) {
    RunPublisherGate();
    if (AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance()) {
        canvas->ShowInterstitial(placementName, advertisingEditorSettings->videoSettings,
                                 advertisingEditorSettings->interstitialModuleSettings);
    }
}

void AdvertisingEditorInterstitialModuleImplementor::RunPublisherGate() {
    const int requests = engine::PlayerPrefs::GetInt(RequestCountKey, 0);
    if (requests < CountedRequests) {
        engine::Debug::Log(std::to_string(requests));
        engine::PlayerPrefs::SetInt(RequestCountKey, requests + 1);
        return;
    }
    // With the count at 2 the index takes over: 0 tries the advert, 1 is skipped, 2 tries again.
    const int index = engine::PlayerPrefs::GetInt(WaitIndexKey, 0);
    engine::Debug::Log(std::to_string(index % 2));
    if (index % 2 != 0) {
        engine::PlayerPrefs::SetInt(WaitIndexKey, index + 1);
        return;
    }
    QuelbyADInterstitialLogic* interstitial = QuelbyADInterstitialLogic::Instance();
    if (!interstitial->IsADReady()) {
        // The index stays, so the next request tries again.
        QYDebug::LogT("QY-----没有插屏");
        return;
    }
    // Set before ShowAd, so a completion raised during that call already finds its handler; plain
    // assignment replaces the handler of the previous show.
    interstitial->OnAdFinshResult = engine::Action<bool, const std::string&>(
        this, &AdvertisingEditorInterstitialModuleImplementor::InterstitialCloseCallBack);
    interstitial->ShowAd();
    QYDebug::LogT("QY-----调用插屏广告");
    // Reached after ShowAd has been called. Index 4 becomes 5, while 100 would become 101 and is
    // stored as 0.
    engine::PlayerPrefs::SetInt(WaitIndexKey, index + 1 > LastWaitIndex ? 0 : index + 1);
}

void AdvertisingEditorInterstitialModuleImplementor::InterstitialCloseCallBack(bool complete,
                                                                               const std::string& positionId) {
    QYDebug::LogT(std::string("QY-----插屏回调") + (complete ? "True" : "False") + "||" + positionId);
}

}  // namespace Modules::Advertising
