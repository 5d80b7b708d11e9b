#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/core/Delegate.h"
#include "publisher/utils/QYJsonNode.h"

// Store channel.
enum class MC : int {
    M_normal = 0,
    M_meizu = 1,
    M_baidu = 2,
    M_xiaomi = 3,
    M_wandoujia = 4,
    M_tencent = 5,
    M_360 = 6,
    M_anzhi = 7,
    M_huawei = 8,
    M_gionee = 9,
    M_lenovo = 10,
    M_letv = 11,
    M_m4399 = 12,
    M_oppo = 13,
    M_uc = 14,
    M_vivo = 15,
    M_yunos = 16,
    M_samsung = 17,
    M_cps = 18,
    M_coolpad = 19,
    M_migu = 20,
    M_hangzhou = 21,
    M_qywappay = 22,
    M_unipay = 23,
    M_egame = 24,
    M_mm = 25,
    M_cdn = 26,
};

// The publisher SDK's configuration values and the store channel they name.
class QuelbyConfigData {
public:
    QuelbyConfigData();

    // No node, or one without "platform_id", leaves the record invalid; the
    // texts read before keep their values and the channel keeps its own.
    void AsJson(const std::optional<QYJsonNode>& node);

    std::optional<std::string> app_id, app_key, platform_id, store_name, channel_id, distributor_id;
    bool IsValid = false;
    std::map<std::string, MC> Dics;
    MC MChannel = MC::M_normal;
};

// An account-deletion request and its answer.
class QuelbyCancelAccountData {
public:
    void CancelAccountData(engine::Action<bool> action);
    void CancelAccountDataCallback(const std::string& value);
    // True exactly when "code" reads as the integer 0.
    void AsJson(const std::optional<QYJsonNode>& node);

    engine::Action<bool> AccountDataResult;
    bool IsSuccess = false;
};
