/*
 * Combines the advert event base with the IBanner interface for one advertising service and fixes
 * the reported module kind at Banner.
 */
#pragma once
#include "monetization/ads/EventAdsImplementor.h"
#include "monetization/ads/IBanner.h"

namespace Modules::Advertising {

class BannerModuleImplementor : public EventAdsImplementor, public IBanner {
public:
    explicit BannerModuleImplementor(IAdvertisingService* advertisingService)
        : EventAdsImplementor(advertisingService) {}

    ::AdModule AdModule() const override { return ::AdModule::Banner; }
};

}  // namespace Modules::Advertising
