/*
 * Gives compile-time constants and nothing that runs; static constexpr members are inline since
 * C++17, so many sources can include them without a separate definition.
 */
#pragma once

// Names of advert states and kinds, as the SDK spells them.
struct QYStatic {
    // These are character pointers, so == between two of them compares addresses; compare the text
    // through std::string_view or std::string.
    static constexpr const char* AD_FETCH_SUCCESS = "adFetchSuccess";
    static constexpr const char* AD_FETCH_FAIL = "adFetchFail";
    static constexpr const char* AD_SHOW_SUCCESS = "adShowSuccess";
    static constexpr const char* AD_SHOW_FAIL = "adShowFail";
    static constexpr const char* AD_CLOSE = "adClose";
    static constexpr const char* AD_CLICK = "adClick";
    static constexpr const char* AD_SHOW_COMPLETE = "adShowCmplete";
    static constexpr const char* AD_INTERSTITIAL = "interstitial";
    static constexpr const char* AD_BANNER = "banner";
    static constexpr const char* AD_REWARD = "reward";
    static constexpr const char* AD_NATIVE = "native";
};

// Event numbers of the plug-in.
struct QYEvent {
    static constexpr int PGEvent = 0;
    static constexpr int LoadAdSuccessID = 1;
    static constexpr int LoadAdFailID = 2;
};
