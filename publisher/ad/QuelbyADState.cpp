/*
 * Merges one SDK message into a record that outlives it, overwriting just the fields whose keys
 * are present. Any standard exception on the way ends in adError, while fields read before it stay
 * changed.
 */
#include "publisher/ad/QuelbyADState.h"

#include <exception>

#include "platform/format/Format.h"
#include "publisher/utils/QYUtil.h"

void QuelbyADState::AsJson(const QYJsonNode& node) {
    try {
        if (node.HasKey("ad_status")) State = QYUtil::GetQYADStateEnum(node["ad_status"].Value());
        if (node.HasKey("ad_type")) Kind = QYUtil::GetQYADPositionEnum(node["ad_type"].Value());
        if (node.HasKey("sub_type")) SubType = node["sub_type"].Value();
        if (node.HasKey("is_complete")) {
            // Case does not matter, so "True" counts; a null or any other text is false.
            IsComplete = engine::ToLowerInvariant(node["is_complete"].Value().value_or("")) == "true";
        }
        if (node.HasKey("ad_position_id")) AdPositionId = node["ad_position_id"].Value();
        if (node.HasKey("ad_errcode")) AdErrcode = node["ad_errcode"].Value();
        if (node.HasKey("ad_errmsg")) AdErrmsg = node["ad_errmsg"].Value();
        if (node.HasKey("ad_view_config")) {
            // The value is JSON held in a string, so it is parsed a second time. If that fails the
            // earlier size stays, but a missing side becomes 0.
            if (auto view = QYUtil::JSONParse(node["ad_view_config"].Value())) {
                AdViewConfigWidth = (*view)["width"].AsInt().value_or(0);
                AdViewConfigHeight = (*view)["height"].AsInt().value_or(0);
            }
        }
    } catch (const std::exception&) {
        State = QYADStateEnum::adError;
    }
}
