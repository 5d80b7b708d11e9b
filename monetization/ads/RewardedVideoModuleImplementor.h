/*
 * Joins the shared event base to the rewarded-video contract and fixes the ad kind; checking
 * availability and showing a video are left to subclasses.
 */
#pragma once
#include "monetization/ads/EventAdsImplementor.h"
#include "monetization/ads/IRewardedVideo.h"

namespace Modules::Advertising {

class RewardedVideoModuleImplementor : public EventAdsImplementor, public IRewardedVideo {
public:
    explicit RewardedVideoModuleImplementor(IAdvertisingService* advertisingService)
        : EventAdsImplementor(advertisingService) {}

    ::AdModule AdModule() const override { return ::AdModule::RewardedVideo; }
};

}  // namespace Modules::Advertising
