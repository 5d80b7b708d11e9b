#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/ad/QYADStateEnum.h"
#include "publisher/utils/QYJsonNode.h"

// Parse and clock helpers of the publisher plug-in.
class QYUtil {
public:
    // The member of that exact name, or of that number when the text is
    // decimal digits; any other text (or none) throws std::invalid_argument.
    static QYADStateEnum GetQYADStateEnum(const std::optional<std::string>& value);
    static QYADPositionEnum GetQYADPositionEnum(const std::optional<std::string>& value);

    // No node when the text is not JSON; never throws.
    static std::optional<QYJsonNode> Parse(std::string_view jsonData);
    static std::optional<QYJsonNode> JSONParse(const std::optional<std::string>& message);

    // Now in UTC since 1970-01-01, the fraction dropped.
    static std::int64_t NowTimestampMillisecond();
    static std::int64_t NowTimestampSecond();
};
