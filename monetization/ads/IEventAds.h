#pragma once
#include <optional>
#include <string>

#include "monetization/AdModule.h"
#include "monetization/ads/AdActionResultType.h"
#include "platform/core/AtomicEvent.h"

namespace Modules::Advertising {

class IAdvertisingService;

// Texts an ad network may leave out (null error text, no ad identifier).
using AdText = std::optional<std::string>;

// One module implementor: the events of one ad kind of one service. The
// events may be subscribed from any thread.
class IEventAds {
public:
    // (service, module, impression JSON, ad identifier, revenue)
    using ImpressionDataEvent =
        engine::AtomicEvent<IAdvertisingService*, ::AdModule, const AdText&, const AdText&, float>;
    // (service, module, ad identifier)
    using RequestedEvent = engine::AtomicEvent<IAdvertisingService*, ::AdModule, const AdText&>;
    // (service, module, delay, result, error text, ad identifier)
    using RespondEvent =
        engine::AtomicEvent<IAdvertisingService*, ::AdModule, int, AdActionResultType, const AdText&, const AdText&>;
    // (service, module, result, delay, error text, ad identifier)
    using ShowEvent =
        engine::AtomicEvent<IAdvertisingService*, ::AdModule, AdActionResultType, int, const AdText&, const AdText&>;
    // (service, module, result, error text, ad identifier)
    using HideEvent =
        engine::AtomicEvent<IAdvertisingService*, ::AdModule, AdActionResultType, const AdText&, const AdText&>;
    // (service, module, ad identifier)
    using ClickEvent = engine::AtomicEvent<IAdvertisingService*, ::AdModule, const AdText&>;
    // (service, module, delay, ad identifier)
    using ExpireEvent = engine::AtomicEvent<IAdvertisingService*, ::AdModule, int, const AdText&>;

    virtual ~IEventAds() = default;

    virtual ImpressionDataEvent& OnImpressionDataReceive() = 0;
    virtual RequestedEvent& OnAdRequested() = 0;
    virtual RespondEvent& OnAdRespond() = 0;
    virtual ShowEvent& OnAdShow() = 0;
    virtual HideEvent& OnAdHide() = 0;
    virtual ClickEvent& OnAdClick() = 0;
    virtual ExpireEvent& OnAdExpire() = 0;

    virtual void Invoke_OnImpressionDataReceive(const AdText& impressionJsonData, const AdText& adIdentifier,
                                                float revenue) = 0;
    virtual void Invoke_OnAdRequested(const AdText& adIdentifier) = 0;
    virtual void Invoke_OnAdRespond(int delay, AdActionResultType responseResultType, const AdText& errorDescription,
                                    const AdText& adIdentifier) = 0;
    virtual void Invoke_OnAdShow(AdActionResultType responseResultType, int delay, const AdText& errorDescription,
                                 const AdText& adIdentifier) = 0;
    virtual void Invoke_OnAdHide(AdActionResultType responseResultType, const AdText& errorDescription,
                                 const AdText& adIdentifier) = 0;
    virtual void Invoke_OnAdClick(const AdText& adIdentifier) = 0;
    virtual void Invoke_OnAdExpire(int delay, const AdText& adIdentifier) = 0;
};

}  // namespace Modules::Advertising
