#pragma once
#include <string>

// The player's country for the leaderboard: fixed on this platform.
class KXCountryCodeRegister {
public:
    static constexpr const char* FixedCountryCode = "BY";
    KXCountryCodeRegister() = delete;
    static std::string LocalPlayerCountryCode() { return FixedCountryCode; }
};
