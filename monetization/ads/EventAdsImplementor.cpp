/*
 * Raises the seven ad events on behalf of a concrete implementor. Each method puts the owning
 * service and the ad kind in front of the arguments it was given, so a subscriber listening to
 * several implementors can tell them apart. Nothing is stored or checked on the way; absent texts
 * are passed on as empty optionals.
 */
#include "monetization/ads/EventAdsImplementor.h"

namespace Modules::Advertising {

// An event without subscribers raises nothing; AtomicEvent's raise over an
// empty list already does that.

void EventAdsImplementor::Invoke_OnImpressionDataReceive(const AdText& impressionJsonData, const AdText& adIdentifier,
                                                         float revenue) {
    // AdModule() is virtual, so the kind comes from the concrete class.
    onImpressionDataReceive.Invoke(advertisingService, AdModule(), impressionJsonData, adIdentifier, revenue);
}

void EventAdsImplementor::Invoke_OnAdRequested(const AdText& adIdentifier) {
    onAdRequested.Invoke(advertisingService, AdModule(), adIdentifier);
}

// The delay comes before the result here but after it in Invoke_OnAdShow. Each order follows its
// event's signature, so arguments cannot be copied from one call to the other.
void EventAdsImplementor::Invoke_OnAdRespond(int delay, AdActionResultType responseResultType,
                                             const AdText& errorDescription, const AdText& adIdentifier) {
    onAdRespond.Invoke(advertisingService, AdModule(), delay, responseResultType, errorDescription, adIdentifier);
}

void EventAdsImplementor::Invoke_OnAdShow(AdActionResultType responseResultType, int delay,
                                          const AdText& errorDescription, const AdText& adIdentifier) {
    onAdShow.Invoke(advertisingService, AdModule(), responseResultType, delay, errorDescription, adIdentifier);
}

// Unlike a response or a show, hiding carries no delay.
void EventAdsImplementor::Invoke_OnAdHide(AdActionResultType responseResultType, const AdText& errorDescription,
                                          const AdText& adIdentifier) {
    onAdHide.Invoke(advertisingService, AdModule(), responseResultType, errorDescription, adIdentifier);
}

void EventAdsImplementor::Invoke_OnAdClick(const AdText& adIdentifier) {
    onAdClick.Invoke(advertisingService, AdModule(), adIdentifier);
}

void EventAdsImplementor::Invoke_OnAdExpire(int delay, const AdText& adIdentifier) {
    onAdExpire.Invoke(advertisingService, AdModule(), delay, adIdentifier);
}

}  // namespace Modules::Advertising
