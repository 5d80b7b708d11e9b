#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "publisher/utils/QYJsonNode.h"

// JSON array helpers of the plug-in; no input gives no result.
class QuelbySimpleJsonUtils {
public:
    // An array as it is; any other node wrapped into a one-element array.
    static std::optional<QYJsonNode> EnsureJsonArray(const std::optional<QYJsonNode>& node);
    static std::optional<QYJsonNode> CreateJsonArray(const std::optional<std::vector<std::string>>& items);
    // The elements' text values (a null element as the empty text).
    static std::optional<std::set<std::string>> CreateHashSet(const std::optional<QYJsonNode>& node);
    static std::optional<std::vector<std::string>> CreateList(const std::optional<QYJsonNode>& node);
};
