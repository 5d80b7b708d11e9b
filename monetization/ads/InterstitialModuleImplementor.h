/*
 * Joins the shared event base to the interstitial contract and fixes the ad kind; availability and
 * showing stay abstract for a concrete subclass.
 */
#pragma once
#include "monetization/ads/EventAdsImplementor.h"
#include "monetization/ads/IInterstitial.h"

namespace Modules::Advertising {

class InterstitialModuleImplementor : public EventAdsImplementor, public IInterstitial {
public:
    explicit InterstitialModuleImplementor(IAdvertisingService* advertisingService)
        : EventAdsImplementor(advertisingService) {}

    ::AdModule AdModule() const override { return ::AdModule::Interstitial; }
};

}  // namespace Modules::Advertising
