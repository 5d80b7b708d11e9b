#pragma once
#include <string>

namespace engine::android {

// How the desktop stand-in of the publisher's SDK answers: its delays, in
// seconds of the engine's unscaled clock, and the texts it answers with.
struct EngineCallStandInSettings {
    float loginDelay = 1.0f;
    float configDelay = 0.5f;
    float fetchDelay = 1.0f;
    float showDelay = 0.5f;
    // From the show's start to the close of a reward or interstitial.
    float closeDelay = 3.0f;
    float answerDelay = 0.2f;

    // The SDK's configuration keys.
    std::string appId = "1001";
    std::string appKey = "desktop";
    std::string platformId = "1";
    std::string storeName = "desktop";
    std::string channelId = "1";
    std::string distributorId = "1";

    // One advert position per kind.
    std::string rewardPositionId = "reward_main";
    std::string rewardChannelAd = "desktop-reward";
    std::string bannerPositionId = "banner_main";
    std::string bannerChannelAd = "desktop-banner";
    std::string interstitialPositionId = "interstitial_main";
    std::string interstitialChannelAd = "desktop-interstitial";
    int subType = 1;
    int interval = 60;
    int sort = 1;
    // The configuration's time window around the moment it is asked for.
    int windowBeforeSeconds = 86400;
    int windowAfterSeconds = 31536000;
    int bannerWidth = 640;
    int bannerHeight = 100;

    template <class V>
    void Fields(V& v) {
        v("loginDelay", loginDelay);
        v("configDelay", configDelay);
        v("fetchDelay", fetchDelay);
        v("showDelay", showDelay);
        v("closeDelay", closeDelay);
        v("answerDelay", answerDelay);
        v("appId", appId);
        v("appKey", appKey);
        v("platformId", platformId);
        v("storeName", storeName);
        v("channelId", channelId);
        v("distributorId", distributorId);
        v("rewardPositionId", rewardPositionId);
        v("rewardChannelAd", rewardChannelAd);
        v("bannerPositionId", bannerPositionId);
        v("bannerChannelAd", bannerChannelAd);
        v("interstitialPositionId", interstitialPositionId);
        v("interstitialChannelAd", interstitialChannelAd);
        v("subType", subType);
        v("interval", interval);
        v("sort", sort);
        v("windowBeforeSeconds", windowBeforeSeconds);
        v("windowAfterSeconds", windowAfterSeconds);
        v("bannerWidth", bannerWidth);
        v("bannerHeight", bannerHeight);
    }
};

}  // namespace engine::android
