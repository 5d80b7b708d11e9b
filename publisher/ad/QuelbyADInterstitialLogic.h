#pragma once
#include "publisher/ad/QuelbyADLogic.h"

// The publisher's interstitials: ready only once the fetched position's
// interval has passed since the fetch.
class QuelbyADInterstitialLogic : public QuelbyADLogic<QuelbyADInterstitialLogic> {
public:
    using QuelbyADLogic::FethchAd;
    using QuelbyADLogic::ShowAd;
    float FetchTimeOut() const override { return 20; }
    float FetchAgainTime() const override { return 20; }
    bool IsADReady() override;
    void FethchAd(const PositionRef& position) override;
    void ShowAd(const PositionRef& position) override;
};
