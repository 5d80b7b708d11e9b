/*
 * Contract for an interstitial: ask whether one is available, then show it for a named placement.
 */
#pragma once
#include <string>

namespace Modules::Advertising {

class IInterstitial {
public:
    virtual ~IInterstitial() = default;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;
};

}  // namespace Modules::Advertising
