/*
 * Turns JSON nodes into text lists or sets, and text lists into JSON arrays. CreateHashSet builds
 * on CreateList, which builds on EnsureJsonArray, so a lone value is read as a list of one.
 */
#include "publisher/utils/QuelbySimpleJsonUtils.h"

std::optional<QYJsonNode> QuelbySimpleJsonUtils::EnsureJsonArray(const std::optional<QYJsonNode>& node) {
    if (!node) return std::nullopt;
    if (node->IsArray()) return node;
    QYJsonNode array = QYJsonNode::NewArray();
    array.Add(*node);
    return array;
}

std::optional<QYJsonNode> QuelbySimpleJsonUtils::CreateJsonArray(const std::optional<std::vector<std::string>>& items) {
    if (!items) return std::nullopt;
    QYJsonNode array = QYJsonNode::NewArray();
    for (const auto& item : *items) array.Add(QYJsonNode::Text(item));
    return array;
}

std::optional<std::set<std::string>> QuelbySimpleJsonUtils::CreateHashSet(const std::optional<QYJsonNode>& node) {
    auto list = CreateList(node);
    if (!list) return std::nullopt;
    // The set sorts the texts and drops duplicates: b, a, b becomes a, b.
    return std::set<std::string>(list->begin(), list->end());
}

std::optional<std::vector<std::string>> QuelbySimpleJsonUtils::CreateList(const std::optional<QYJsonNode>& node) {
    auto array = EnsureJsonArray(node);
    if (!array) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : array->Elements()) out.push_back(e.Value().value_or(""));
    return out;
}
