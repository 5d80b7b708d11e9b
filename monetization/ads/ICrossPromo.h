/*
 * Contract for cross-promotion interstitials, shown without a placement name, plus a settable flag
 * for an active subscription popup.
 */
#pragma once

namespace Modules::Advertising {

class ICrossPromo {
public:
    virtual ~ICrossPromo() = default;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual bool IsSubscriptionPopupActive() const = 0;
    virtual void SetIsSubscriptionPopupActive(bool value) = 0;
    virtual void ShowInterstitial() = 0;
};

}  // namespace Modules::Advertising
