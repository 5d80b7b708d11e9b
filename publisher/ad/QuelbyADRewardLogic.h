/*
 * Fits the shared engine to rewarded videos, allowing 30 seconds for an answer and pausing as long
 * between fruitless walks.
 */
#pragma once
#include "publisher/ad/QuelbyADLogic.h"

// The publisher's rewarded videos.
class QuelbyADRewardLogic : public QuelbyADLogic<QuelbyADRewardLogic> {
public:
    using QuelbyADLogic::FethchAd;
    using QuelbyADLogic::ShowAd;
    float FetchTimeOut() const override { return 30; }
    float FetchAgainTime() const override { return 30; }
    void FethchAd(const PositionRef& position) override;
    void ShowAd(const PositionRef& position) override;
};
