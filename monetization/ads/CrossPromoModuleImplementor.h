#pragma once
#include "monetization/ads/EventAdsImplementor.h"
#include "monetization/ads/ICrossPromo.h"

namespace Modules::Advertising {

// No ad service of the game supplies one; the cross-promotion controller
// still takes it from any service that does.
class CrossPromoModuleImplementor : public EventAdsImplementor, public ICrossPromo {
public:
    explicit CrossPromoModuleImplementor(IAdvertisingService* advertisingService)
        : EventAdsImplementor(advertisingService) {}

    ::AdModule AdModule() const override { return ::AdModule::Interstitial; }
};

}  // namespace Modules::Advertising
