/*
 * Reads the SDK's configuration and maps its platform id to a store channel, and separately runs
 * an account-deletion request. The request stores the caller's action, asks the SDK, and reports
 * success to that action when the answer comes back.
 */
#include "publisher/plugin/QuelbyConfigData.h"

#include "publisher/sdk/QYSDK.h"
#include "publisher/utils/QYUtil.h"

// Keys are platform ids as texts and are unrelated to the enum's numbers: "15" gives M_meizu,
// whose value is 1.
QuelbyConfigData::QuelbyConfigData()
    : Dics{{"normal", MC::M_normal},
           {"15", MC::M_meizu},
           {"12", MC::M_baidu},
           {"13", MC::M_xiaomi},
           {"20", MC::M_wandoujia},
           {"3", MC::M_tencent},
           {"14", MC::M_360},
           {"19", MC::M_anzhi},
           {"9", MC::M_huawei},
           {"11", MC::M_gionee},
           {"18", MC::M_lenovo},
           {"17", MC::M_letv},
           {"4", MC::M_m4399},
           {"6", MC::M_oppo},
           {"16", MC::M_uc},
           {"8", MC::M_vivo},
           {"yunos", MC::M_yunos},
           {"23", MC::M_samsung},
           {"21", MC::M_cps},
           {"22", MC::M_coolpad},
           {"migu", MC::M_migu},
           {"24", MC::M_hangzhou},
           {"qywappay", MC::M_qywappay},
           {"unipay", MC::M_unipay},
           {"egame", MC::M_egame},
           {"mm", MC::M_mm},
           {"7", MC::M_cdn}} {}

void QuelbyConfigData::AsJson(const std::optional<QYJsonNode>& node) {
    if (!node) {
        IsValid = false;
        return;
    }
    // All six texts are assigned before the platform check, so a node without "platform_id" still
    // replaces them.
    app_id = (*node)["app_id"].Value();
    app_key = (*node)["app_key"].Value();
    platform_id = (*node)["platform_id"].Value();
    store_name = (*node)["store_name"].Value();
    channel_id = (*node)["channel_id"].Value();
    distributor_id = (*node)["distributor_id"].Value();
    if (!platform_id) {
        IsValid = false;
        return;
    }
    auto it = Dics.find(*platform_id);
    // An id that is not in the table, such as "99", falls back to M_normal and still counts as
    // valid.
    MChannel = it == Dics.end() ? MC::M_normal : it->second;
    IsValid = true;
}

void QuelbyCancelAccountData::CancelAccountData(engine::Action<bool> action) {
    // Stored before the request goes out, so the callback finds it even if the answer comes at
    // once.
    AccountDataResult = std::move(action);
    QYSDK::Instance()->cancelAccountData(QYCallback(this, &QuelbyCancelAccountData::CancelAccountDataCallback));
}

void QuelbyCancelAccountData::CancelAccountDataCallback(const std::string& value) {
    AsJson(QYUtil::JSONParse(value));
    if (AccountDataResult) {
        // Moved out and cleared before the call, so the action can start a new request without its
        // new action being wiped afterwards.
        engine::Action<bool> result = std::move(AccountDataResult);
        AccountDataResult = nullptr;
        result(IsSuccess);
    }
}

void QuelbyCancelAccountData::AsJson(const std::optional<QYJsonNode>& node) {
    // An answer that could not be parsed gives no node and so counts as failure.
    IsSuccess = node && (*node)["code"].AsInt() == std::optional<int>(0);
}
