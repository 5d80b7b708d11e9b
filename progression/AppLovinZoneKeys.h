#pragma once

// Advertising-zone names of an ad network the game does not call.
struct AppLovinZoneKeys {
    static constexpr const char* EMPTY = "";
    static constexpr const char* VIDEO_BOOSTER = "";
    static constexpr const char* VIDEO_POPUP = "";
    static constexpr const char* VIDEO_GIFT_CHEST = "";
};
