#pragma once
#include <string>

// The application identifier and the store identifier prefixes made from it,
// each computed on first use.
class BundlePrefix {
public:
    static constexpr const char* DOT_SUFFIX = ".";
    static constexpr const char* LEADERBOARD_SUFFIX = "gc.lb.";
    static constexpr const char* ACHIEVEMENT_SUFFIX = "gc.ach.";
    static constexpr const char* IAP_SUFFIX = "iap.";

    // Empty when the platform gives none.
    static const std::string& BundleID();
    static const std::string& CachedBundleID() { return BundleID(); }
    // "com.maker" of "com.maker.app"; empty without a first dot after the
    // first character or without a second dot.
    static const std::string& BundleCompanyID();
    // "app" of "com.maker.app", empty under the same conditions.
    static const std::string& BundleAppID();
    static const std::string& PrefixBundleID();
    static const std::string& PrefixLeaderboardID();
    static const std::string& PrefixAchievementID();
    static const std::string& PrefixInAppPurchaseID();
};
