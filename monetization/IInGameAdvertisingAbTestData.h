/*
 * Declares paired getters and setters for the values that tune in-game advertising: level
 * thresholds, delays between interstitials and a switch for each moment one may appear. It holds
 * no state, so an implementing class supplies the storage behind both halves of a pair. Scalars
 * are returned by value from const getters, while the availability map comes back as a mutable
 * reference. The base is inherited virtually, so an implementer that also reaches it by another
 * path has a single copy of it.
 */
#pragma once
#include <map>

#include "monetization/AdModule.h"
#include "monetization/ads/IAdvertisingAbTestData.h"

namespace Modules::Advertising {

// The advertising framework's in-game tuning values, each readable and
// writable.
class IInGameAdvertisingAbTestData : public virtual General::Abstraction::IAdvertisingAbTestData {
public:
    // Least seconds between two availability events of a kind and placement.
    virtual std::map<AdModule, float>& advertisingAvailabilityEventInfo() = 0;
    // Takes a whole map by value, so an implementer may move it into place. To change one entry, a
    // caller can write through the reference from the getter instead.
    virtual void SetAdvertisingAvailabilityEventInfo(std::map<AdModule, float> value) = 0;
    virtual int minLevelForBannerShowing() const = 0;
    virtual void SetMinLevelForBannerShowing(int value) = 0;
    virtual int minLevelForInterstitialShowing() const = 0;
    virtual void SetMinLevelForInterstitialShowing(int value) = 0;
    // Separate from delayBetweenInactivityInterstitials, so the two intervals can be tuned apart.
    virtual float delayBetweenInterstitials() const = 0;
    virtual void SetDelayBetweenInterstitials(float value) = 0;
    virtual bool isNeedShowInterstitialBeforeResult() const = 0;
    virtual void SetIsNeedShowInterstitialBeforeResult(bool value) = 0;
    virtual bool isNeedShowInterstitialAfterResult() const = 0;
    virtual void SetIsNeedShowInterstitialAfterResult(bool value) = 0;
    virtual bool isNeedShowInterstitialAfterBackground() const = 0;
    virtual void SetIsNeedShowInterstitialAfterBackground(bool value) = 0;
    virtual bool isNeedShowInactivityInterstitial() const = 0;
    virtual void SetIsNeedShowInactivityInterstitial(bool value) = 0;
    virtual float delayBetweenInactivityInterstitials() const = 0;
    virtual void SetDelayBetweenInactivityInterstitials(float value) = 0;
    // Opening and closing have a switch each, as for the gallery below, so either can be on
    // without the other.
    virtual bool isNeedShowSettingsOpenInterstitials() const = 0;
    virtual void SetIsNeedShowSettingsOpenInterstitials(bool value) = 0;
    virtual bool isNeedShowSettingsCloseInterstitials() const = 0;
    virtual void SetIsNeedShowSettingsCloseInterstitials(bool value) = 0;
    virtual bool isNeedShowGalleryOpenInterstitials() const = 0;
    virtual void SetIsNeedShowGalleryOpenInterstitials(bool value) = 0;
    virtual bool isNeedShowGalleryCloseInterstitials() const = 0;
    virtual void SetIsNeedShowGalleryCloseInterstitials(bool value) = 0;
    virtual bool isNeedShowInGameRestartInterstitial() const = 0;
    virtual void SetIsNeedShowInGameRestartInterstitial(bool value) = 0;
    virtual bool isNeedShow9ChestInterstitial() const = 0;
    virtual void SetIsNeedShow9ChestInterstitial(bool value) = 0;
    virtual bool isNeedShowInterstitialAfterSegment() const = 0;
    virtual void SetIsNeedShowInterstitialAfterSegment(bool value) = 0;
};

}  // namespace Modules::Advertising
