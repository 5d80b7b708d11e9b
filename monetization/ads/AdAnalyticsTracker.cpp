/*
 * Reports the life of an advert to CommonEvents, turning module and result enums into texts on the
 * way. Banner requests, responses, expiries and availability checks are left out, while banner
 * shows, clicks and impression data are sent. Availability checks are also limited in rate: the
 * time of the last sent event is stored in CustomPrefs for each kind and placement, and compared
 * with the module's interval.
 */
#include "monetization/ads/AdAnalyticsTracker.h"

#include <exception>

#include "framework/CustomPrefs.h"
#include "monetization/CommonEvents.h"
#include "monetization/ads/IAdvertisingService.h"
#include "platform/format/Format.h"

namespace Modules::Advertising {

namespace {

// For kind "video" and placement "shop" the part put into the format is "video_shop", so each
// placement has its own time.
std::string LastSendKey(const std::string& kind, const std::string& placement) {
    return engine::Format(AdAnalyticsTracker::LastSendAvailabilityEventFormat, kind + "_" + placement);
}

AdAnalyticsTracker::Text ResultName(AdActionResultType result) { return engine::EnumToString(result); }

}  // namespace

// These texts reach the events and also form part of the stored keys, so after a change of text
// the earlier send times are no longer found.
AdAnalyticsTracker::AdAnalyticsTracker()
    : moduleToType_{{AdModule::None, "None"},
                    {AdModule::Banner, "banner"},
                    {AdModule::Interstitial, "interstitial"},
                    {AdModule::RewardedVideo, "video"}} {}

// The static empty string gives the reference something lasting to point at when the module is not
// in the table.
const std::string& AdAnalyticsTracker::KindText(AdModule module) const {
    static const std::string none;
    auto found = moduleToType_.find(module);
    return found == moduleToType_.end() ? none : found->second;
}

// Replaces the whole table: a module absent from the new intervals sends no availability events.
void AdAnalyticsTracker::SetAdvertisingAvailabilityEventInfo(std::map<AdModule, float> intervals) {
    ownIntervals_ = std::move(intervals);
    intervals_ = &ownIntervals_;
}

void AdAnalyticsTracker::SendAdRequested(const IAdvertisingService& service, AdModule module,
                                         const Text& adIdentifier) {
    if (module == AdModule::Banner) return;
    CommonEvents::SendAdRequest(service.ServiceName(), KindText(module), adIdentifier);
}

void AdAnalyticsTracker::SendAdRespond(const IAdvertisingService& service, AdModule module, int delay,
                                       AdActionResultType result, const Text& errorDescription,
                                       const Text& adIdentifier) {
    if (module == AdModule::Banner) return;
    CommonEvents::SendAdRespond(service.ServiceName(), KindText(module), delay, ResultName(result), errorDescription,
                                adIdentifier);
}

// The module is not passed on, so impression data carries no kind text.
void AdAnalyticsTracker::SendImpressionDataReceive(const IAdvertisingService& service, AdModule,
                                                   const Text& impressionJsonData, const Text& adIdentifier,
                                                   float revenue) {
    CommonEvents::SendImpressionData(service.ServiceName(), impressionJsonData, adIdentifier, revenue);
}

void AdAnalyticsTracker::SendAdShow(const IAdvertisingService& service, AdModule module, AdActionResultType result,
                                    int delay, const Text& errorDescription, const Text& adIdentifier,
                                    const Text& placement) {
    CommonEvents::SendAdShow(service.ServiceName(), KindText(module), ResultName(result), delay, errorDescription,
                             adIdentifier, placement);
}

void AdAnalyticsTracker::SendAdClick(const IAdvertisingService& service, AdModule module, const Text& adIdentifier,
                                     const Text& placement) {
    CommonEvents::SendAdClick(service.ServiceName(), KindText(module), adIdentifier, placement);
}

void AdAnalyticsTracker::SendAdExpire(const IAdvertisingService& service, AdModule module, int delay,
                                      const Text& adIdentifier) {
    if (module == AdModule::Banner) return;
    CommonEvents::SendAdExpire(service.ServiceName(), KindText(module), delay, adIdentifier);
}

// Sends at most one event per interval for a kind and placement, whatever isAvailable says. With
// 60 seconds and a last event at 12:00:00, a check at 12:00:59 is dropped and one at 12:01:00 is
// sent.
void AdAnalyticsTracker::SendAdAvailabilityCheck(const IAdvertisingService& service, AdModule module, bool isAvailable,
                                                 const std::string& placement) {
    if (module == AdModule::Banner) return;
    auto interval = intervals_->find(module);
    if (interval == intervals_->end()) return;
    const std::string& kind = KindText(module);
    auto now = engine::DateTime::Now();
    if ((now - GetLastSendAvailabilityEventTime(kind, placement)).TotalSeconds() < interval->second) return;
    CommonEvents::SendAdAvailabilityCheck(service.ServiceName(), kind, isAvailable, placement);
    // Stored only after a send; if dropped checks renewed the time, frequent checks would hold
    // back the event for good.
    SetLastSendAvailabilityEventTime(kind, placement, now);
}

engine::DateTime AdAnalyticsTracker::GetLastSendAvailabilityEventTime(const std::string& kind,
                                                                      const std::string& placement) {
    try {
        // MinValue as the default makes the elapsed time huge, so the first check passes.
        return CustomPrefs::GetDateTime(LastSendKey(kind, placement), engine::DateTime::MinValue);
    } catch (const std::exception&) {
        // A damaged stored time must not stop an ad: it counts as never sent.
        return engine::DateTime::MinValue;
    }
}

void AdAnalyticsTracker::SetLastSendAvailabilityEventTime(const std::string& kind, const std::string& placement,
                                                          engine::DateTime time) {
    CustomPrefs::SetDateTime(LastSendKey(kind, placement), time, true);
}

}  // namespace Modules::Advertising
