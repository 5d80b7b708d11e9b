/*
 * Contract for a rewarded video: ask about availability, then show it for a placement.
 */
#pragma once
#include <string>

namespace Modules::Advertising {

class IRewardedVideo {
public:
    virtual ~IRewardedVideo() = default;
    virtual bool IsVideoAvailable() const = 0;
    virtual void ShowVideo(const std::string& placementName) = 0;
};

}  // namespace Modules::Advertising
