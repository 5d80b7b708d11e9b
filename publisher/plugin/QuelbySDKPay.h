#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "publisher/plugin/QuelbyMoveBehaviourSingleton.h"
#include "publisher/utils/QYJsonNode.h"

enum class QYADPayEnum : int { None = 0, Success = 1, Paying = 2, Fail = 3, Cancel = 4 };

// One payment answer; keys an answer lacks keep the previous answer's values.
struct QuelbyPayData {
    std::optional<std::string> Code, Order_id, Message, Iap_id;
    void AsJson(const QYJsonNode& node);
};

struct StoreLocalData {
    std::string id;
    std::string chinaName;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("chinaName", chinaName);
    }
};

// The goods names the SDK shows, by item id.
struct QuelbyPayAssetConfig {
    std::vector<StoreLocalData> storeLocalDatas;
    template <class V>
    void Fields(V& v) {
        v("storeLocalDatas", storeLocalDatas);
    }
};

// A payment through the publisher's SDK: the order, the SDK's payment page
// and its answer; a payment left unanswered for 3 s of running game time
// counts as cancelled.
class QuelbySDKPay : public QuelbyMoveBehaviourSingleton<QuelbySDKPay> {
public:
    using PayCallback = engine::Action<QYADPayEnum, const std::string&>;

    void Init() override;
    void InitData() override;
    virtual void SetLocalPathAsset(const std::string& path);
    void Update() override;

    void OnPay(const std::string& iapId, int realCurrencyAmount, PayCallback onPayCallBack);
    void OnPaySuccess(const std::string& message);
    void OnPayFail(const std::string& message);
    void OnPayCancel(const std::string& message);
    void OnPayPaying(const std::string& message);
    void OnPayTimeOut(const std::string& id);

    struct QuelbyPayData QuelbyPayData;
    bool InitOnces = true;
    std::string MomenyName = "CNY";
    std::string DefaultId = "1";
    PayCallback OnPayFinshResult;
    std::map<std::string, std::string> QuelbyPayLocal;
    bool Paying = false;
    float PayingTime = 3;
    std::string PayingId;

private:
    void Answer(QYADPayEnum result, const std::string& message);
};
