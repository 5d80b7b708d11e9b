/*
 * Contract for a banner: ask whether one is available, show it for a placement, hide it.
 */
#pragma once
#include <string>

namespace Modules::Advertising {

class IBanner {
public:
    virtual ~IBanner() = default;
    virtual bool IsBannerAvailable() const = 0;
    virtual void ShowBanner(const std::string& placementName) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Modules::Advertising
