/*
 * Drives the banner's cycle of showing, waiting and fetching again on top of the base engine.
 * Enabling the banner starts WaitToShowAd, which repeats the base ShowAd() until it accepts or the
 * banner is disabled. A shown or closed banner starts WaitToRefreshAd, which hides it after
 * WaitTime and fetches anew, and the fetch's success starts the show loop again while AutoRefresh
 * and BannerEnable hold.
 */
#include "publisher/ad/QuelbyADBannerLogic.h"

#include "publisher/sdk/QYSDK.h"

namespace {
std::string Text(const std::optional<std::string>& t) { return t.value_or(std::string()); }
}  // namespace

void QuelbyADBannerLogic::Init() {
    QuelbyADLogic::Init();
    // Location, size and callbacks set earlier survive Init; only the running state is cleared.
    IsBannerShowing = BannerEnable = WaitToShow = false;
    AutoRefresh = true;
}

void QuelbyADBannerLogic::isShowAd(bool isShow) {
    QuelbyADLogic::isShowAd(isShow);
    IsBannerShowing = isShow;
}

void QuelbyADBannerLogic::isShowAd(bool isShow, const PositionRef& p) {
    QYSDK::Instance()->isShowBannerAd(isShow, p->AdPositionId());
}

void QuelbyADBannerLogic::SetAdEnable(bool value) {
    if (!HaveADPos) return;
    BannerEnable = value;
    if (value) {
        // WaitToShow blocks a second loop while one is still retrying. Disabling does not stop a
        // running loop at once: it notices after its current pause, and if the banner is enabled
        // again before then, the same loop simply carries on.
        if (!IsBannerShowing && !WaitToShow) StartCoroutine(WaitToShowAd());
    } else if (IsBannerShowing) {
        isShowAd(false);
    }
}

void QuelbyADBannerLogic::FethchAd(const PositionRef& p) {
    if (BannerSizeEnable)
        QYSDK::Instance()->fetchBannerAd(p->AdPositionId(), Text(p->ChannelAd()), Width, Height);
    else
        QYSDK::Instance()->fetchBannerAd(p->AdPositionId(), Text(p->ChannelAd()));
}

void QuelbyADBannerLogic::ShowAd(const PositionRef& p) {
    QYSDK::Instance()->showBannerAd(static_cast<int>(QYBannerLocation), p->AdPositionId());
}

void QuelbyADBannerLogic::AdFetchSuccess(float timeValue) {
    QuelbyADLogic::AdFetchSuccess(timeValue);
    // The base call has to come first, because ShowAd() accepts only once ADState is
    // adFetchSuccess.
    if (AutoRefresh && BannerEnable && !WaitToShow) StartCoroutine(WaitToShowAd());
}

void QuelbyADBannerLogic::AdShowSuccess(int width, int height) {
    ADState = QYADStateEnum::adShowSuccess;
    BannerWidth = width;
    BannerHeight = height;
    OnAdBannerSizeCallBack(width, height);
    PositionRef cur = Current();
    if (OnAdBannerCallBack) OnAdBannerCallBack(true, cur ? cur->AdPositionId() : std::string());
    StartCoroutine(WaitToRefreshAd());
}

// A banner's close refreshes it; it is no finish of a show.
void QuelbyADBannerLogic::AdClose() {
    // Cleared before the refresh starts, so that WaitToRefreshAd does not hide a banner that is
    // already gone.
    IsBannerShowing = false;
    StartCoroutine(WaitToRefreshAd());
    PositionRef cur = Current();
    if (OnAdBannerCallBack) OnAdBannerCallBack(false, cur ? cur->AdPositionId() : std::string());
}

engine::Routine QuelbyADBannerLogic::WaitToShowAd() {
    WaitToShow = true;
    bool shown = QuelbyADLogic::ShowAd();
    while (!shown) {
        co_await engine::WaitForSeconds(WaitToShowTimes);
        // Checked after the pause and before the next try, so a banner disabled meanwhile is not
        // shown. With tries at 0 s and 30 s, disabling at 35 s ends the loop at 60 s.
        if (!BannerEnable) break;
        shown = QuelbyADLogic::ShowAd();
    }
    WaitToShow = false;
    IsBannerShowing = shown;
}

engine::Routine QuelbyADBannerLogic::WaitToRefreshAd() {
    co_await engine::WaitForSeconds(WaitTime);
    if (IsBannerShowing) isShowAd(false);
    // Lets the refresh pass WaitToFetch: with an interval of 60, a last fetch at 150 s and now 200
    // s, 50 is too short, but counted from 0 the 200 is enough.
    ResetFetchTime();
    FetchAd();
}
