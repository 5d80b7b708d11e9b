#pragma once
#include <map>
#include <optional>
#include <string>

#include "monetization/AdModule.h"
#include "monetization/ads/AdActionResultType.h"
#include "platform/time/DateTime.h"

namespace Modules::Advertising {

class IAdvertisingService;

// Turns the ad services' events into the common advert analytics events and
// throttles availability checks per kind and placement across launches.
class AdAnalyticsTracker {
public:
    using Text = std::optional<std::string>;

    static constexpr const char* LastSendAvailabilityEventFormat = "last_send_{0}";

    AdAnalyticsTracker();

    void SendAdRequested(const IAdvertisingService& service, AdModule module, const Text& adIdentifier);
    void SendAdRespond(const IAdvertisingService& service, AdModule module, int delay, AdActionResultType result,
                       const Text& errorDescription, const Text& adIdentifier);
    void SendImpressionDataReceive(const IAdvertisingService& service, AdModule module, const Text& impressionJsonData,
                                   const Text& adIdentifier, float revenue);
    void SendAdShow(const IAdvertisingService& service, AdModule module, AdActionResultType result, int delay,
                    const Text& errorDescription, const Text& adIdentifier, const Text& placement);
    void SendAdClick(const IAdvertisingService& service, AdModule module, const Text& adIdentifier,
                     const Text& placement);
    void SendAdExpire(const IAdvertisingService& service, AdModule module, int delay, const Text& adIdentifier);
    void SendAdAvailabilityCheck(const IAdvertisingService& service, AdModule module, bool isAvailable,
                                 const std::string& placement);

    // Least seconds between two availability checks of a kind and placement;
    // a kind without an entry sends none.
    std::map<AdModule, float>& advertisingAvailabilityEventInfo() { return *intervals_; }
    void SetAdvertisingAvailabilityEventInfo(std::map<AdModule, float> intervals);
    // Shares the tuning object's map instead of copying it.
    void ShareAdvertisingAvailabilityEventInfo(std::map<AdModule, float>& intervals) { intervals_ = &intervals; }

    static engine::DateTime GetLastSendAvailabilityEventTime(const std::string& kind, const std::string& placement);
    static void SetLastSendAvailabilityEventTime(const std::string& kind, const std::string& placement,
                                                 engine::DateTime time);

    // The short kind text of the events; empty for a kind without one.
    const std::string& KindText(AdModule module) const;

private:
    std::map<AdModule, std::string> moduleToType_;
    std::map<AdModule, float> ownIntervals_;
    std::map<AdModule, float>* intervals_ = &ownIntervals_;
};

}  // namespace Modules::Advertising
