/*
 * Specialises the fetch-and-show engine for banners and keeps the settings the game makes. The
 * setters only store their values: the size is read at the next fetch, the location at the next
 * show. BannerEnable is what the game asked for, IsBannerShowing what is believed to be on screen,
 * and WaitToShow marks the loop that brings the second in line with the first.
 */
#pragma once
#include "platform/core/Event.h"
#include "publisher/ad/QuelbyADLogic.h"

// The number itself is passed to showBannerAd, so the values must not be renumbered.
enum class QYBannerLocationEnum : int {
    Normal = 0,
    LeftUP = 1,
    MiddleUP = 2,
    RightUP = 3,
    LeftMiddle = 4,
    CenterMiddle = 5,
    RightMiddle = 6,
    LeftDown = 7,
    MiddleDown = 8,
    RightDown = 9,
};

// The publisher's banner: shown while the game enables it, at a set screen
// location, and refreshed after each position's interval.
class QuelbyADBannerLogic : public QuelbyADLogic<QuelbyADBannerLogic> {
public:
    // Seconds between two tries of WaitToShowAd.
    static constexpr float WaitToShowTimes = 30;

    using QuelbyADLogic::FethchAd;
    using QuelbyADLogic::isShowAd;
    using QuelbyADLogic::ShowAd;

    void Init() override;
    float FetchTimeOut() const override { return 10; }
    // Also the WaitTime that Init sets, until a successful fetch replaces it with the position's
    // interval.
    float FetchAgainTime() const override { return 10; }
    void isShowAd(bool isShow) override;
    void isShowAd(bool isShow, const PositionRef& position) override;
    // Ignored until the configuration gave positions.
    void SetAdEnable(bool value) override;
    void FethchAd(const PositionRef& position) override;
    void ShowAd(const PositionRef& position) override;
    void AdFetchSuccess(float timeValue) override;
    void AdShowSuccess(int width, int height) override;
    void AdClose() override;

    void SetBannerLocation(QYBannerLocationEnum location) { QYBannerLocation = location; }
    void SetBannerSize(bool enable, int width, int height) {
        BannerSizeEnable = enable;
        Width = width;
        Height = height;
    }
    // False only keeps AdFetchSuccess from starting the show loop; a loop already running goes on.
    void SetAutoRefresh(bool value) { AutoRefresh = value; }
    // Holds one action, replaced by each call: true with the position id on a show, false on a
    // close.
    void SetAdBannerEnableCallBack(engine::Action<bool, const std::string&> action) {
        OnAdBannerCallBack = std::move(action);
    }
    void AddAdBannerSizeCallBack(engine::Action<int, int> action) { OnAdBannerSizeCallBack.Add(std::move(action)); }
    void RemoveAdBannerSizeCallBack(const engine::Action<int, int>& action) { OnAdBannerSizeCallBack.Remove(action); }

    QYBannerLocationEnum QYBannerLocation = QYBannerLocationEnum::MiddleUP;
    bool IsBannerShowing = false;
    bool BannerEnable = false;
    bool WaitToShow = false;
    bool BannerSizeEnable = false;
    int Width = 0;
    int Height = 0;
    // The size the SDK reported for the shown banner, as opposed to the requested Width and
    // Height.
    int BannerWidth = 0;
    int BannerHeight = 0;
    engine::Action<bool, const std::string&> OnAdBannerCallBack;
    engine::Event<int, int> OnAdBannerSizeCallBack;
    bool AutoRefresh = true;

private:
    engine::Routine WaitToShowAd();
    engine::Routine WaitToRefreshAd();
};
