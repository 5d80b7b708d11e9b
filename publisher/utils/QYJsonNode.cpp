/*
 * Wraps a JSON value with lookups that do not throw on a wrong type or a missing entry, but give a
 * default node, an empty list or no value. Add and Set instead change the node's type when it does
 * not fit.
 */
#include "publisher/utils/QYJsonNode.h"

#include "platform/format/Format.h"
#include "platform/serialization/JsonReader.h"

std::optional<QYJsonNode> QYJsonNode::Parse(std::string_view text) {
    // Bounded nesting: copying, walking and writing a node recurse.
    Json j;
    std::string error;
    // The parser's error text is dropped; callers learn only that parsing failed.
    if (!engine::ParseJson(text, j, error)) return std::nullopt;
    return QYJsonNode(std::move(j));
}

// Strings, numbers and other scalars count as 0.
int QYJsonNode::Count() const { return json_.is_object() || json_.is_array() ? static_cast<int>(json_.size()) : 0; }

bool QYJsonNode::HasKey(std::string_view key) const { return json_.is_object() && json_.contains(key); }

// A miss returns a default node, so lookups can be chained without checking each step.
QYJsonNode QYJsonNode::operator[](std::string_view key) const {
    if (!json_.is_object()) return {};
    auto it = json_.find(key);
    return it == json_.end() ? QYJsonNode() : QYJsonNode(*it);
}

QYJsonNode QYJsonNode::operator[](int index) const {
    if (!json_.is_array() || index < 0 || static_cast<std::size_t>(index) >= json_.size()) return {};
    return QYJsonNode(json_[static_cast<std::size_t>(index)]);
}

std::optional<std::string> QYJsonNode::Value() const {
    if (json_.is_null()) return std::nullopt;
    if (json_.is_string()) return json_.get<std::string>();
    // Numbers, booleans and containers come back as JSON text, such as "true" or "[1,2]". Invalid
    // UTF-8 is replaced, since strict dumping would throw.
    return json_.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<int> QYJsonNode::AsInt() const {
    std::optional<std::string> text = Value();
    if (!text) return std::nullopt;
    // Going through text lets the number 42 and the string "42" take the same path.
    return engine::Parse::Int32(*text);
}

std::vector<std::pair<std::string, QYJsonNode>> QYJsonNode::Children() const {
    std::vector<std::pair<std::string, QYJsonNode>> out;
    if (!json_.is_object()) return out;
    for (auto it = json_.begin(); it != json_.end(); ++it) out.emplace_back(it.key(), QYJsonNode(it.value()));
    return out;
}

std::vector<QYJsonNode> QYJsonNode::Elements() const {
    std::vector<QYJsonNode> out;
    if (!json_.is_array()) return out;
    for (const auto& e : json_) out.emplace_back(e);
    return out;
}

void QYJsonNode::Add(QYJsonNode node) {
    // A node of another type is replaced by an empty array, losing its old content.
    if (!json_.is_array()) json_ = Json::array();
    json_.push_back(std::move(node.json_));
}

void QYJsonNode::Set(std::string_view key, QYJsonNode node) {
    if (!json_.is_object()) json_ = Json::object();
    // An existing key has its value overwritten.
    json_[std::string(key)] = std::move(node.json_);
}

// Unlike Value, this keeps the quotes around a string and writes null as "null".
std::string QYJsonNode::ToString() const { return json_.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string QYJsonNode::ToIndentedString() const { return json_.dump(2, ' ', false, Json::error_handler_t::replace); }
