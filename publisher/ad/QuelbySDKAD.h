#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "publisher/ad/QuelbyADPosition.h"
#include "publisher/plugin/QuelbyMoveBehaviourSingleton.h"

class QuelbyADBannerLogic;
class QuelbyADRewardLogic;
class QuelbyADInterstitialLogic;

enum class QYSDKInitEnum : int { None = 0, Sucess = 1, Fail = 2 };

// The publisher's advert configuration: asked for after the first login,
// parsed into positions with priorities and intervals and handed to the
// logic of each kind; a failed load is retried; every advert status
// message goes to the logic of its kind.
class QuelbySDKAD : public QuelbyMoveBehaviourSingleton<QuelbySDKAD> {
public:
    static constexpr int kDefaultInterval = 60;
    static constexpr int kDefaultSort = 2147483647;

    void Init() override;
    void InitData() override;

    void OnLoadAdSuccess(const std::string& message);
    void OnLoadAdFail(const std::string& message);
    void OnAdCallBack(const std::string& msg);

    bool LoadAdSuccessParse(const std::string& message);
    void LoadAdSuccess();
    void LoadAdFail();
    void UpdataADPosition();

    bool Sucess() const { return State == QYSDKInitEnum::Sucess; }

    engine::Ref<QuelbyADBannerLogic> bannerLogic;
    engine::Ref<QuelbyADRewardLogic> rewardLogic;
    engine::Ref<QuelbyADInterstitialLogic> interstitialLogic;
    std::map<int, std::map<int, int>> QuelbyADPriority;  // kind -> sub type -> lowest sort
    std::map<std::string, int> QuelbyADInterval;         // position id -> highest interval
    std::vector<std::shared_ptr<QuelbyADPosition>> QuelbyADPositions;
    QYSDKInitEnum State = QYSDKInitEnum::None;
    float WaitToLoginTime = 60;
    int AdLoadAgainTimes = 5;
    bool InitOnces = true;

private:
    bool ParseADPosition(const QYJsonNode& entry, std::int64_t start, std::int64_t end);
    void ParseADPriority(const QYJsonNode& entry);
    void ParseADInterval(const QYJsonNode& array);
    void RequestConfig();
    engine::Routine WaitToLogin();
};
