#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The plug-in's JSON node: object, array and text value nodes over an
// order-keeping JSON value. Reading never throws: a missing key or index
// gives a null node, whose text value is null.
class QYJsonNode {
public:
    using Json = nlohmann::ordered_json;

    QYJsonNode() = default;
    explicit QYJsonNode(Json json) : json_(std::move(json)) {}

    // No node when the text is not JSON.
    static std::optional<QYJsonNode> Parse(std::string_view text);
    static QYJsonNode Text(std::string value) { return QYJsonNode(Json(std::move(value))); }
    static QYJsonNode NewArray() { return QYJsonNode(Json::array()); }
    static QYJsonNode NewObject() { return QYJsonNode(Json::object()); }

    bool IsNull() const { return json_.is_null(); }
    bool IsObject() const { return json_.is_object(); }
    bool IsArray() const { return json_.is_array(); }
    // Members of an object, elements of an array; 0 for any other node.
    int Count() const;
    bool HasKey(std::string_view key) const;

    QYJsonNode operator[](std::string_view key) const;
    QYJsonNode operator[](int index) const;
    QYJsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }

    // The node's text: a text as is, a number or a boolean in its JSON
    // form, an object or array as its compact JSON text; null for null.
    std::optional<std::string> Value() const;
    // The text value read as a decimal 32-bit integer.
    std::optional<int> AsInt() const;

    // Object members in order (an empty list for other nodes).
    std::vector<std::pair<std::string, QYJsonNode>> Children() const;
    // Array elements in order (an empty list for other nodes).
    std::vector<QYJsonNode> Elements() const;

    // Appends to an array (a null node becomes one).
    void Add(QYJsonNode node);
    // Sets a member of an object (a null node becomes one), replacing it.
    void Set(std::string_view key, QYJsonNode node);

    std::string ToString() const;
    // One member per line, two-space indentation, nulls written.
    std::string ToIndentedString() const;

    const Json& json() const { return json_; }

private:
    Json json_;
};
