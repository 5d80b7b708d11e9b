#pragma once
#include <optional>
#include <string>

#include "publisher/ad/QYADStateEnum.h"
#include "publisher/utils/QYJsonNode.h"

// One advert status message of the SDK. A logic reuses one record for every
// message: keys a message lacks keep the values of earlier ones.
class QuelbyADState {
public:
    // Never throws: a name that is no member, or any other failure, leaves
    // the state adError.
    void AsJson(const QYJsonNode& node);

    QYADStateEnum State = QYADStateEnum::adNone;     // "ad_status"
    QYADPositionEnum Kind = QYADPositionEnum::none;  // "ad_type"
    std::optional<std::string> SubType;              // "sub_type"
    bool IsComplete = false;                         // "is_complete"
    int AdViewConfigWidth = 0;                       // "ad_view_config" "width"
    int AdViewConfigHeight = 0;                      // "ad_view_config" "height"
    std::optional<std::string> AdPositionId;         // "ad_position_id"
    std::optional<std::string> AdErrcode;            // "ad_errcode"
    std::optional<std::string> AdErrmsg;             // "ad_errmsg"
    int AdEcpm = 0;
    std::optional<std::string> AdEcpmCurrencyy;
};
