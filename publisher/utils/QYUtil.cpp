/*
 * Converts texts to enum members and JSON nodes and reads the UTC clock. Both enum getters go
 * through one Lookup template, which tries the name first and then the number and throws when
 * neither fits, while the JSON functions report failure by an empty optional.
 */
#include "publisher/utils/QYUtil.h"

#include <stdexcept>

#include "platform/time/DateTime.h"

namespace {

bool AllDigits(std::string_view s) {
    // The loop would accept an empty text, on which std::stoi throws.
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

template <class E>
E Lookup(const std::optional<std::string>& value, const char* what) {
    if (!value) throw std::invalid_argument(std::string(what) + ": no value");
    if (auto e = engine::EnumFromString<E>(*value)) return *e;
    // Nine digits at most keep std::stoi in range: 999999999 fits an int, ten digits may not.
    // "007" is read as 7, and "-1" is refused because a sign is no digit.
    if (AllDigits(*value) && value->size() <= 9) {
        const int n = std::stoi(*value);
        for (const auto& entry : engine::EnumNameTable<E>()) {
            if (static_cast<int>(entry.value) == n) return entry.value;
        }
    }
    throw std::invalid_argument(std::string(what) + ": '" + *value + "' is no member");
}

}  // namespace

QYADStateEnum QYUtil::GetQYADStateEnum(const std::optional<std::string>& value) {
    return Lookup<QYADStateEnum>(value, "QYADStateEnum");
}

QYADPositionEnum QYUtil::GetQYADPositionEnum(const std::optional<std::string>& value) {
    return Lookup<QYADPositionEnum>(value, "QYADPositionEnum");
}

std::optional<QYJsonNode> QYUtil::Parse(std::string_view jsonData) { return QYJsonNode::Parse(jsonData); }

std::optional<QYJsonNode> QYUtil::JSONParse(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    return Parse(*message);
}

std::int64_t QYUtil::NowTimestampMillisecond() { return engine::DateTime::UtcNow().ToUnixTimeMilliseconds(); }

std::int64_t QYUtil::NowTimestampSecond() { return engine::DateTime::UtcNow().ToUnixTimeSeconds(); }
