/*
 * Forwards rewarded video fetches and shows to QYSDK by position id, with an absent channel sent
 * as an empty string.
 */
#include "publisher/ad/QuelbyADRewardLogic.h"

#include "publisher/sdk/QYSDK.h"

namespace {
std::string Text(const std::optional<std::string>& t) { return t.value_or(std::string()); }
}  // namespace

void QuelbyADRewardLogic::FethchAd(const PositionRef& p) {
    QYSDK::Instance()->fetchRewardAd(p->AdPositionId(), Text(p->ChannelAd()));
}

void QuelbyADRewardLogic::ShowAd(const PositionRef& p) { QYSDK::Instance()->showRewardAd(p->AdPositionId()); }
