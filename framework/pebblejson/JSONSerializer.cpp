/*
 * Appends the JSON text of a value to builder_, the one buffer that the methods here share.
 * SerializeValue picks the output by the value's kind and calls itself for array elements and
 * object members, so nested values land in the buffer in reading order. Kinds with no JSON form
 * are first swapped for the replacement a converter from Json::FindConverter returns.
 * SerializeString keeps the output in printable ASCII, so the text does not depend on how a reader
 * decodes other bytes.
 */
#include "framework/pebblejson/JSONSerializer.h"

#include <typeindex>

#include "framework/pebblejson/Json.h"
#include "platform/format/Format.h"
#include "platform/text/Utf8.h"

namespace PebbleJSON {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnit(std::string& out, std::uint32_t unit) {
    char esc[6] = {
        '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
    out.append(esc, 6);
}

// Converters are looked up by C++ type, so the kind is mapped to one here. The default type
// matches none of the converters in JSONCustomConverter.h.
std::type_index ValueType(const JsonValue& value) {
    switch (value.kind()) {
        case JsonValue::Kind::DateTime:
            return typeid(engine::DateTime);
        case JsonValue::Kind::AnimationCurve:
            return typeid(engine::AnimationCurve);
        case JsonValue::Kind::Keyframe:
            return typeid(engine::Keyframe);
        default:
            return typeid(JsonValue);
    }
}

}  // namespace

void JSONSerializer::SerializeString(std::string_view text) {
    builder_ += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size()) {
            auto c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') break;
            ++run;
        }
        builder_.append(text, i, run - i);
        i = run;
        if (i >= text.size()) break;
        auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                builder_ += "\\\"";
                ++i;
                continue;
            case '\\':
                builder_ += "\\\\";
                ++i;
                continue;
            case '\b':
                builder_ += "\\b";
                ++i;
                continue;
            case '\t':
                builder_ += "\\t";
                ++i;
                continue;
            case '\n':
                builder_ += "\\n";
                ++i;
                continue;
            case '\f':
                builder_ += "\\f";
                ++i;
                continue;
            case '\r':
                builder_ += "\\r";
                ++i;
                continue;
            default:
                break;
        }
        std::size_t length = 1;
        // An ASCII byte is its own code point and keeps length 1; otherwise the decoder sets how
        // many bytes to pass.
        std::uint32_t cp = c < 0x80 ? c : static_cast<std::uint32_t>(engine::DecodeUtf8At(text, i, length));
        i += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(builder_, 0xD800 + (cp >> 10));
            AppendUnit(builder_, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(builder_, cp);
        }
    }
    builder_ += '"';
}

void JSONSerializer::SerializeFloat(float value) { engine::AppendNumber(builder_, value, "R"); }

void JSONSerializer::SerializeDouble(double value) { engine::AppendNumber(builder_, value, "R"); }

void JSONSerializer::SerializeValue(const JsonValue& value) {
    const JsonValue* current = &value;
    JsonValue replaced;
    // Relies on the order of Kind: DateTime and whatever follows it are offered to a converter. It
    // loops because a replacement may itself need converting.
    while (current->kind() >= JsonValue::Kind::DateTime) {
        const auto* converter = Json::FindConverter(ValueType(*current));
        // The switch then decides: a DateTime left unconverted ends in the exception.
        if (!converter) break;
        replaced = converter->Serialize(*current);
        current = &replaced;
    }
    switch (current->kind()) {
        case JsonValue::Kind::Null:
            builder_ += "null";
            return;
        case JsonValue::Kind::Bool:
            builder_ += current->As<bool>() ? "true" : "false";
            return;
        case JsonValue::Kind::Int:
            SerializeInteger(current->As<std::int32_t>());
            return;
        case JsonValue::Kind::Long:
            SerializeInteger(current->As<std::int64_t>());
            return;
        case JsonValue::Kind::Float:
            SerializeFloat(current->As<float>());
            return;
        case JsonValue::Kind::String:
            SerializeString(current->As<std::string>());
            return;
        case JsonValue::Kind::Array:
            SerializeSequence('[', ']', current->As<JsonValue::Array>(),
                              [this](const JsonValue& item) { SerializeValue(item); });
            return;
        case JsonValue::Kind::Object:
            SerializeSequence('{', '}', current->As<JsonValue::Object>(), [this](const JsonValue::Member& m) {
                SerializeString(m.key);
                builder_ += ':';
                SerializeValue(m.value);
            });
            return;
        case JsonValue::Kind::NumberObject:
            SerializeSequence('{', '}', current->As<JsonValue::NumberObject>(),
                              [this](const JsonValue::NumberMember& m) {
                                  // Keys go through the integer writer, not SerializeString; the
                                  // parser's ParseTextKey takes such number keys.
                                  SerializeInteger(m.key);
                                  builder_ += ':';
                                  SerializeValue(m.value);
                              });
            return;
        default:
            throw JSONException("no converter for this value");
    }
}

}  // namespace PebbleJSON
