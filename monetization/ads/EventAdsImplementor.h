/*
 * Gives implementors their event storage and the methods that raise it, leaving a subclass to
 * supply its ad kind and its own show logic. Subscribers attach through the accessors; a subclass
 * or other holder of the interface reports through the Invoke methods, which add the service and
 * kind.
 */
#pragma once
#include "monetization/ads/IEventAds.h"

namespace Modules::Advertising {

// The shared base of every module implementor: the seven events, raised
// with the owning service and the implementor's kind.
class EventAdsImplementor : public IEventAds {
public:
    // The service owns the implementor and outlives it.
    explicit EventAdsImplementor(IAdvertisingService* advertisingService) : advertisingService(advertisingService) {}

    // Must not be reached from this class's constructor or destructor, where the subclass's
    // override is not in effect and the call would hit a pure virtual. That rules out raising
    // events there too.
    virtual ::AdModule AdModule() const = 0;

    // The accessors return the member itself, not a copy, so subscriptions land on this
    // implementor and the reference is valid only as long as it lives.
    ImpressionDataEvent& OnImpressionDataReceive() override { return onImpressionDataReceive; }
    RequestedEvent& OnAdRequested() override { return onAdRequested; }
    RespondEvent& OnAdRespond() override { return onAdRespond; }
    ShowEvent& OnAdShow() override { return onAdShow; }
    HideEvent& OnAdHide() override { return onAdHide; }
    ClickEvent& OnAdClick() override { return onAdClick; }
    ExpireEvent& OnAdExpire() override { return onAdExpire; }

    void Invoke_OnImpressionDataReceive(const AdText& impressionJsonData, const AdText& adIdentifier,
                                        float revenue) override;
    void Invoke_OnAdRequested(const AdText& adIdentifier) override;
    void Invoke_OnAdRespond(int delay, AdActionResultType responseResultType, const AdText& errorDescription,
                            const AdText& adIdentifier) override;
    void Invoke_OnAdShow(AdActionResultType responseResultType, int delay, const AdText& errorDescription,
                         const AdText& adIdentifier) override;
    void Invoke_OnAdHide(AdActionResultType responseResultType, const AdText& errorDescription,
                         const AdText& adIdentifier) override;
    void Invoke_OnAdClick(const AdText& adIdentifier) override;
    void Invoke_OnAdExpire(int delay, const AdText& adIdentifier) override;

protected:
    // A plain pointer that is never deleted here; subclasses may use it to reach their service.
    IAdvertisingService* advertisingService;

private:
    // Private, so subclasses normally raise through the Invoke methods and cannot forget the
    // service or kind.
    ImpressionDataEvent onImpressionDataReceive;
    RequestedEvent onAdRequested;
    RespondEvent onAdRespond;
    ShowEvent onAdShow;
    HideEvent onAdHide;
    ClickEvent onAdClick;
    ExpireEvent onAdExpire;
};

}  // namespace Modules::Advertising
