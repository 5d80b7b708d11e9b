#include "framework/pebblejson/JSONParser.h"

#include "framework/pebblejson/Json.h"
#include "platform/serialization/JsonEscape.h"
#include "platform/text/Utf8.h"

namespace PebbleJSON {
namespace {

// Byte length of the UTF-8 sequence that starts with `lead` (1 for a stray
// continuation byte, so the reader always moves on).
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// Length of the white-space character at `pos` (every Unicode white space,
// the five ASCII controls and the space included), 0 for anything else.
std::size_t WhiteSpaceLength(std::string_view s, std::size_t pos) {
    auto c = static_cast<unsigned char>(s[pos]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c < 0xC2) return 0;
    std::size_t n = SequenceLength(c);
    if (pos + n > s.size()) return 0;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    if (n == 2 && c == 0xC2) return (at(1) == 0x85 || at(1) == 0xA0) ? 2 : 0;  // U+0085, U+00A0
    if (n != 3) return 0;
    std::uint32_t cp = ((c & 0x0Fu) << 12) | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
    bool space = cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
                 cp == 0x205F || cp == 0x3000;
    return space ? 3 : 0;
}

bool IsWordBreak(std::string_view s, std::size_t pos) {
    return JSONParser::WORD_BREAK.find(s[pos]) != std::string_view::npos || WhiteSpaceLength(s, pos) != 0;
}

std::optional<std::uint32_t> HexUnit(std::string_view s, std::size_t pos) {
    if (pos + 4 > s.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = s[pos + i];
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

// [SECTION] Tokens

JSONParser::TOKEN JSONParser::NextToken() {
    lastWord_ = {};
    // The next character is looked at before the end is tested: text that
    // ends right where a token is expected is an error, white space before
    // the end is not.
    for (;;) {
        if (pos_ >= text_.size()) throw JSONException("JSON text ended where a value was expected");
        std::size_t n = WhiteSpaceLength(text_, pos_);
        if (n == 0) break;
        pos_ += n;
        if (pos_ >= text_.size()) return TOKEN::None;
    }
    switch (text_[pos_]) {
        case '{':
            return TOKEN::ObjectOpen;
        case '}':
            ++pos_;
            return TOKEN::ObjectClose;
        case '[':
            return TOKEN::ArrayOpen;
        case ']':
            ++pos_;
            return TOKEN::ArrayClose;
        case ',':
            ++pos_;
            return TOKEN::Comma;
        case '"':
            return TOKEN::String;
        case ':':
            return TOKEN::Colon;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return TOKEN::Number;
        default:
            break;
    }
    lastWord_ = NextWord();
    if (lastWord_ == "true") return TOKEN::True;
    if (lastWord_ == "false") return TOKEN::False;
    if (lastWord_ == "null") return TOKEN::Null;
    return TOKEN::None;
}

std::string_view JSONParser::NextWord() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsWordBreak(text_, pos_)) {
        pos_ += std::min(SequenceLength(static_cast<unsigned char>(text_[pos_])), text_.size() - pos_);
    }
    return text_.substr(start, pos_ - start);
}

bool JSONParser::TakeColon() {
    if (NextToken() != TOKEN::Colon) return false;
    ++pos_;
    return true;
}

std::optional<float> JSONParser::NonFiniteWord() const {
    if (lastWord_ == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (lastWord_ == "Infinity") return std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// [SECTION] Strings

void JSONParser::ReadString(std::string& out) {
    if (pos_ < text_.size())
        pos_ += std::min(SequenceLength(static_cast<unsigned char>(text_[pos_])), text_.size() - pos_);
    while (pos_ < text_.size()) {
        std::size_t run = pos_;
        while (run < text_.size() && text_[run] != '"' && text_[run] != '\\') ++run;
        out.append(text_, pos_, run - pos_);
        pos_ = run;
        if (pos_ >= text_.size()) return;  // an unterminated string simply ends
        char c = text_[pos_++];
        if (c == '"') return;
        if (pos_ >= text_.size()) return;  // a backslash at the end ends the string
        c = text_[pos_++];
        if (const char plain = engine::JsonSimpleEscape(c)) {
            out += plain;
            continue;
        }
        switch (c) {
            case 'u': {
                auto unit = HexUnit(text_, pos_);
                if (!unit) throw JSONException("\\u must be followed by four hexadecimal digits");
                pos_ += 4;
                std::uint32_t cp = *unit;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A pair of escaped code units is one character beyond the basic plane.
                    auto low = pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u'
                                   ? HexUnit(text_, pos_ + 2)
                                   : std::nullopt;
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                        pos_ += 6;
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = 0xFFFD;  // a lone low surrogate has no UTF-8 form
                }
                engine::AppendUtf8(out, static_cast<char32_t>(cp));
                break;
            }
            default:
                // Any other escaped character is dropped (a multi-byte one whole).
                pos_ += std::min(SequenceLength(static_cast<unsigned char>(c)) - 1, text_.size() - pos_);
                break;
        }
    }
}

// [SECTION] Untyped values

JsonValue JSONParser::ParseValue() { return ParseByToken(NextToken()); }

JsonValue JSONParser::ParseByToken(TOKEN token) {
    switch (token) {
        case TOKEN::String: {
            std::string text;
            ReadString(text);
            return JsonValue(std::move(text));
        }
        case TOKEN::Number:
            return ParseNumber();
        case TOKEN::ObjectOpen:
            return ParseObject();
        case TOKEN::ArrayOpen:
            return ParseArray();
        case TOKEN::True:
            return JsonValue(true);
        case TOKEN::False:
            return JsonValue(false);
        case TOKEN::None:
            if (auto f = NonFiniteWord()) return JsonValue(*f);
            return JsonValue();
        default:
            return JsonValue();
    }
}

JsonValue JSONParser::ParseNumber() {
    std::string_view word = NextWord();
    // The writer's round-trip form of large and small floats has an exponent
    // and no point ("1E+08"): such a word is a float too.
    if (word.find_first_of(".eE") != std::string_view::npos) {
        return JsonValue(engine::Parse::Float(word).value_or(0.0f));
    }
    if (auto v = engine::Parse::Int32(word)) return JsonValue(*v);
    // Integers beyond 32 bits (the writer's 64-bit values: ids, ticks) keep
    // every digit; only those beyond 64 bits fall back to a float.
    if (auto v = engine::Parse::Int64(word)) return JsonValue(*v);
    if (auto f = engine::Parse::Float(word)) return JsonValue(*f);
    return JsonValue(std::int32_t{0});
}

ReadResult JSONParser::ParseTextKey(std::string& key) {
    switch (NextToken()) {
        case TOKEN::String:
            ReadString(key);
            return ReadResult::Value;
        case TOKEN::Number:
            // A bare number key is read as the number it is, then as text
            // ({01:1} and {1:1} both give the key "1").
            key = KeyText(ParseNumber());
            return ReadResult::Value;
        case TOKEN::ObjectOpen:
        case TOKEN::ArrayOpen:
            throw JSONException("a dictionary key must be a text or a number");
        default:
            return ReadResult::Null;
    }
}

JsonValue JSONParser::ParseObject() {
    Nesting nesting(*this);
    JsonValue result{JsonValue::Object{}};
    ++pos_;
    for (;;) {
        switch (NextToken()) {
            case TOKEN::None:
                return JsonValue();
            case TOKEN::Comma:
                continue;
            case TOKEN::ObjectClose: {
                const JsonValue* tag = result.Find("__type");
                const std::string* name = tag ? tag->TryAs<std::string>() : nullptr;
                if (name) {
                    if (const auto* converter = Json::FindConverter(*name)) return converter->Deserialize(result);
                }
                return result;
            }
            default: {
                std::string key;
                if (ParseTextKey(key) == ReadResult::Null) return JsonValue();
                if (!TakeColon()) return JsonValue();
                JsonValue value = ParseValue();
                result.Set(std::move(key), std::move(value));
            }
        }
    }
}

JsonValue JSONParser::ParseArray() {
    Nesting nesting(*this);
    JsonValue::Array items;
    ++pos_;
    for (;;) {
        TOKEN token = NextToken();
        switch (token) {
            case TOKEN::None:
                // The writer's words for non-finite floats are elements too.
                if (auto f = NonFiniteWord()) {
                    items.emplace_back(*f);
                    continue;
                }
                return JsonValue();
            case TOKEN::Comma:
                continue;
            case TOKEN::Colon:
                ++pos_;
                return JsonValue();
            case TOKEN::ArrayClose:
                return JsonValue(std::move(items));
            default:
                items.push_back(ParseByToken(token));
        }
    }
}

std::string JSONParser::KeyText(const JsonValue& number) {
    if (const auto* i = number.TryAs<std::int32_t>()) return engine::ToString(*i);
    if (const auto* l = number.TryAs<std::int64_t>()) return std::to_string(*l);
    if (const auto* f = number.TryAs<float>()) return engine::ToString(*f);
    return {};
}

// [SECTION] Converter support

engine::Keyframe JSONParser::KeyframeFromObject(const JsonValue& object) {
    const auto* converter = Json::FindConverter(std::type_index(typeid(engine::Keyframe)));
    return converter->Deserialize(object).As<engine::Keyframe>();
}

}  // namespace PebbleJSON
