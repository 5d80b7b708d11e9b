/*
 * Keeps the state of one payment at a time and reports its outcome through the caller's callback.
 * InitData registers the four answer handlers with QYSDK; OnPay then stores the callback, starts a
 * 3 s countdown and calls toPay. Success, fail and cancel messages meet in Answer, which stops the
 * countdown, while Update ends an unanswered payment through OnPayTimeOut.
 */
#include "publisher/plugin/QuelbySDKPay.h"

#include "platform/core/Time.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SettingsRegistry.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/utils/QYUtil.h"

void QuelbyPayData::AsJson(const QYJsonNode& node) {
    if (node.HasKey("code")) Code = node["code"].Value();
    if (node.HasKey("cp_order_id")) Order_id = node["cp_order_id"].Value();
    if (node.HasKey("message")) Message = node["message"].Value();
    if (node.HasKey("iap_id")) Iap_id = node["iap_id"].Value();
}

void QuelbySDKPay::Init() { QuelbyPayData = {}; }

void QuelbySDKPay::InitData() {
    if (!InitOnces) return;
    QYSDK::Instance()->setPayListener(
        QYCallback(this, &QuelbySDKPay::OnPaySuccess), QYCallback(this, &QuelbySDKPay::OnPayFail),
        QYCallback(this, &QuelbySDKPay::OnPayCancel), QYCallback(this, &QuelbySDKPay::OnPayPaying));
    InitOnces = false;
}

void QuelbySDKPay::SetLocalPathAsset(const std::string& path) {
    const QuelbyPayAssetConfig* config = engine::Resources::Load<QuelbyPayAssetConfig>(path);
    if (!config) return;
    // try_emplace keeps the first name seen for an id, so a duplicate id, in this table or a later
    // one, changes nothing.
    for (const auto& e : config->storeLocalDatas) QuelbyPayLocal.try_emplace(e.id, e.chinaName);
}

void QuelbySDKPay::Update() {
    if (!Paying) return;
    PayingTime -= engine::Time::deltaTime();
    if (PayingTime <= 0) OnPayTimeOut(PayingId);
}

void QuelbySDKPay::OnPay(const std::string& iapId, int realCurrencyAmount, PayCallback onPayCallBack) {
    // At second 1700000000 the order id is "10001-1-1700000000-1".
    const std::string cpOrderId = "10001-1-" + std::to_string(QYUtil::NowTimestampSecond()) + "-1";
    OnPayFinshResult = std::move(onPayCallBack);
    auto it = QuelbyPayLocal.find(iapId);
    const std::string goodsName = it == QuelbyPayLocal.end() ? iapId : it->second;
    // The payment's state is in place before toPay runs, so an answer finds this payment's
    // callback and countdown.
    Paying = true;
    PayingId = iapId;
    PayingTime = 3;
    // The order id goes in twice, as cpOrderId and extraParams. The numbers before the goods name
    // are create time 1, role level 1 and VIP level 0.
    QYSDK::Instance()->toPay(iapId, cpOrderId, cpOrderId, realCurrencyAmount, MomenyName, 1, DefaultId, DefaultId,
                             DefaultId, 1, 1, 0, goodsName);
}

void QuelbySDKPay::Answer(QYADPayEnum result, const std::string& message) {
    Paying = false;
    if (auto node = QYUtil::JSONParse(message)) QuelbyPayData.AsJson(*node);
    if (OnPayFinshResult) OnPayFinshResult(result, QuelbyPayData.Iap_id.value_or(""));
}

void QuelbySDKPay::OnPaySuccess(const std::string& message) { Answer(QYADPayEnum::Success, message); }
void QuelbySDKPay::OnPayFail(const std::string& message) { Answer(QYADPayEnum::Fail, message); }
void QuelbySDKPay::OnPayCancel(const std::string& message) { Answer(QYADPayEnum::Cancel, message); }
void QuelbySDKPay::OnPayPaying(const std::string& /*message*/) {}

void QuelbySDKPay::OnPayTimeOut(const std::string& id) {
    Paying = false;
    if (OnPayFinshResult) OnPayFinshResult(QYADPayEnum::Cancel, id);
}
