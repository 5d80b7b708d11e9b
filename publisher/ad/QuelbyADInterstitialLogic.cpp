/*
 * Passes interstitial fetches and shows to QYSDK and delays readiness by WaitTime: with an
 * interval of 60, an advert fetched at 100 s counts as ready from 160 s.
 */
#include "publisher/ad/QuelbyADInterstitialLogic.h"

#include "publisher/sdk/QYSDK.h"

namespace {
std::string Text(const std::optional<std::string>& t) { return t.value_or(std::string()); }
}  // namespace

bool QuelbyADInterstitialLogic::IsADReady() {
    return ADReady && engine::Time::realtimeSinceStartup() - CurrentTime >= WaitTime;
}

void QuelbyADInterstitialLogic::FethchAd(const PositionRef& p) {
    QYSDK::Instance()->fetchInterAd(p->AdPositionId(), Text(p->ChannelAd()), Text(p->SubTypeId()));
}

void QuelbyADInterstitialLogic::ShowAd(const PositionRef& p) {
    QYSDK::Instance()->showInterAd(p->AdPositionId(), Text(p->SubTypeId()));
}
