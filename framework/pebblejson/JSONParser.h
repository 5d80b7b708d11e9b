#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/pebblejson/JSONException.h"
#include "framework/pebblejson/JsonTypeTraits.h"
#include "framework/pebblejson/JsonValue.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/format/Format.h"

namespace PebbleJSON {

// What a typed read produced: a value of the requested type, null (a null
// token, or an object or array cut short), or a value of another type.
enum class ReadResult { Value, Null, Mismatch };

// One parse over one text. Untyped reads give a JsonValue; typed reads fill
// a C++ value, replacing it only when a value of its type was read (so a
// record field keeps its value on null or on a value of another type).
class JSONParser {
public:
    static constexpr std::string_view WORD_BREAK = "{}[],:\"";
    // Objects and arrays nested deeper than this raise JSONException: the
    // reader recurses, and outside text must not be able to exhaust the stack.
    static constexpr int MaxDepth = 512;

    enum class TOKEN : int {
        None = 0,
        ObjectOpen = 1,
        ObjectClose = 2,
        ArrayOpen = 3,
        ArrayClose = 4,
        Colon = 5,
        Comma = 6,
        String = 7,
        Number = 8,
        True = 9,
        False = 10,
        Null = 11,
    };

    explicit JSONParser(std::string_view text) : text_(text) {}

    // Skips white space and names the next token. Closing brackets and
    // commas are consumed, and so is a word; the rest is only looked at.
    // Throws JSONException when the text ends where a token is expected
    // with no white space before the end.
    TOKEN NextToken();

    // A value of the general object type.
    JsonValue ParseValue();

    // A value of type T; `out` is replaced only when the result is Value.
    template <class T>
    ReadResult ParseValue(T& out) {
        return ParseByToken(NextToken(), out);
    }

    template <class T>
    ReadResult ParseByToken(TOKEN token, T& out);

private:
    // Every record field found by name gets its value parsed in place.
    struct FieldReader {
        JSONParser& parser;
        std::string_view name;
        bool found = false;
        template <class F>
        void operator()(std::string_view fieldName, F& field) {
            if (found || fieldName != name) return;
            found = true;
            parser.ParseValue(field);
        }
    };

    JsonValue ParseByToken(TOKEN token);
    JsonValue ParseObject();
    JsonValue ParseArray();
    JsonValue ParseNumber();
    // The string rule: consumes the opening character, then reads up to an
    // unescaped quote or the end of the text.
    void ReadString(std::string& out);
    std::string_view NextWord();
    // The next token must be a colon; it is consumed.
    bool TakeColon();
    // A dictionary key read as text (the default dictionary's key type).
    ReadResult ParseTextKey(std::string& key);
    // The text form of an untyped number.
    static std::string KeyText(const JsonValue& number);
    // The value of a mismatched token, read and dropped.
    ReadResult Skip(TOKEN token) { return ParseByToken(token).IsNull() ? ReadResult::Null : ReadResult::Mismatch; }
    // The words NaN and Infinity the writer uses for such floats: they read
    // back as the floats they stand for, typed or not.
    std::optional<float> NonFiniteWord() const;
    static engine::Keyframe KeyframeFromObject(const JsonValue& object);

    // Held while an object or array is read.
    class Nesting {
    public:
        explicit Nesting(JSONParser& parser) : depth_(parser.depth_) {
            if (++depth_ > MaxDepth) {
                --depth_;
                throw JSONException("JSON text nests objects and arrays deeper than " + std::to_string(MaxDepth));
            }
        }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    template <class T>
    ReadResult ParseNumberAs(T& out);
    template <class T>
    ReadResult ParseStringAs(T& out);
    template <class T>
    ReadResult ParseRecord(T& out);
    template <class M>
    ReadResult ParseDictionary(M& out);
    template <class L>
    ReadResult ParseList(L& out);
    template <class K>
    ReadResult ParseKey(K& key);
    template <class T>
    ReadResult ParseConverted(TOKEN token, T& out);

    template <class T>
    static std::optional<T> ParseExactInteger(std::string_view word);
    template <class T>
    static T ReadIntegerWord(std::string_view word);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string_view lastWord_;  // the word the last NextToken consumed
    int depth_ = 0;              // objects and arrays open around the read position
};

// [SECTION] Numbers

template <class T>
std::optional<T> JSONParser::ParseExactInteger(std::string_view word) {
    namespace P = engine::Parse;
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1)
            return P::SByte(word);
        else if constexpr (sizeof(T) == 2)
            return P::Int16(word);
        else if constexpr (sizeof(T) == 4)
            return P::Int32(word);
        else
            return P::Int64(word);
    } else {
        if constexpr (sizeof(T) == 1)
            return P::Byte(word);
        else if constexpr (sizeof(T) == 2)
            return P::UInt16(word);
        else if constexpr (sizeof(T) == 4)
            return P::UInt32(word);
        else
            return P::UInt64(word);
    }
}

// A word that does not parse with the type's width reads as 0: no number,
// a fraction, a value out of range, a negative one for an unsigned type. A
// well-formed whole number in another form ("1e2", "2.0") that fits is taken.
template <class T>
T JSONParser::ReadIntegerWord(std::string_view word) {
    if (auto exact = ParseExactInteger<T>(word)) return *exact;
    auto d = engine::Parse::Double(word);
    if (!d) return 0;
    constexpr int bits = std::numeric_limits<T>::digits;
    const double upper = std::ldexp(1.0, bits);  // exclusive
    const double lower = std::is_signed_v<T> ? -upper : 0.0;
    if (!std::isfinite(*d) || std::trunc(*d) != *d || *d < lower || *d >= upper) return 0;
    return static_cast<T>(*d);
}

template <class T>
ReadResult JSONParser::ParseNumberAs(T& out) {
    std::string_view word = NextWord();
    if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadIntegerWord<std::int32_t>(word));
        return ReadResult::Value;
    } else if constexpr (detail::IsInteger<T>) {
        out = ReadIntegerWord<T>(word);
        return ReadResult::Value;
    } else {
        static_assert(std::is_floating_point_v<T>);
        if constexpr (std::is_same_v<T, float>) {
            out = engine::Parse::Float(word).value_or(0.0f);
        } else {
            out = static_cast<T>(engine::Parse::Double(word).value_or(0.0));
        }
        return ReadResult::Value;
    }
}

// [SECTION] Texts, enums and GUIDs

template <class T>
ReadResult JSONParser::ParseStringAs(T& out) {
    if constexpr (detail::IsText<T>) {
        out.clear();
        ReadString(out);
    } else {
        std::string text;
        ReadString(text);
        if constexpr (std::is_enum_v<T>) {
            std::optional<T> member;
            if constexpr (engine::NamedEnum<T>) member = engine::EnumFromString<T>(text);
            if (!member) throw engine::ArgumentException("Requested value '" + text + "' was not found.");
            out = *member;
        } else {
            static_assert(std::is_same_v<T, engine::Guid>);
            out = engine::Guid::Parse(text);
        }
    }
    return ReadResult::Value;
}

// [SECTION] Records, dictionaries and lists

template <class T>
ReadResult JSONParser::ParseRecord(T& out) {
    Nesting nesting(*this);
    T record{};
    std::string name;
    for (;;) {
        switch (NextToken()) {
            case TOKEN::ObjectOpen:
                ++pos_;
                continue;
            case TOKEN::Comma:
                continue;
            case TOKEN::None:
                return ReadResult::Null;
            case TOKEN::ObjectClose:
                out = std::move(record);
                return ReadResult::Value;
            default: {
                name.clear();
                ReadString(name);
                if (!TakeColon()) return ReadResult::Null;
                FieldReader reader{*this, name};
                detail::VisitFields(record, reader);
                if (!reader.found) ParseValue();
            }
        }
    }
}

template <class K>
ReadResult JSONParser::ParseKey(K& key) {
    if constexpr (detail::IsText<K>) {
        return ParseTextKey(key);
    } else {
        TOKEN token = NextToken();
        if (token == TOKEN::String) {
            if constexpr (std::is_enum_v<K>) return ParseStringAs(key);
            std::string text;
            ReadString(text);
            if constexpr (detail::IsInteger<K>) {
                auto v = ParseExactInteger<K>(text);
                if (!v) throw engine::FormatException("dictionary key '" + text + "' is not a number of the key type");
                key = *v;
            }
            return ReadResult::Value;
        }
        if (token == TOKEN::Number) return ParseNumberAs(key);
        if (token == TOKEN::ObjectOpen || token == TOKEN::ArrayOpen) {
            throw JSONException("a dictionary key must be a text or a number");
        }
        return ReadResult::Null;
    }
}

template <class M>
ReadResult JSONParser::ParseDictionary(M& out) {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static_assert(detail::IsText<K> || detail::IsInteger<K> || std::is_enum_v<K>,
                  "dictionary keys are texts, whole numbers or enums");
    Nesting nesting(*this);
    M dictionary;
    ++pos_;
    for (;;) {
        switch (NextToken()) {
            case TOKEN::None:
                return ReadResult::Null;
            case TOKEN::Comma:
                continue;
            case TOKEN::ObjectClose:
                out = std::move(dictionary);
                return ReadResult::Value;
            default: {
                K key{};
                if (ParseKey(key) == ReadResult::Null) return ReadResult::Null;
                if (!TakeColon()) return ReadResult::Null;
                V value{};
                // Null stands for the value type's empty value.
                if (ParseValue(value) == ReadResult::Mismatch) {
                    throw JSONException("dictionary value is not of the dictionary's value type");
                }
                dictionary.insert_or_assign(std::move(key), std::move(value));
            }
        }
    }
}

template <class L>
ReadResult JSONParser::ParseList(L& out) {
    using E = typename L::value_type;
    Nesting nesting(*this);
    std::vector<E> items;
    ++pos_;
    for (;;) {
        TOKEN token = NextToken();
        switch (token) {
            case TOKEN::None:
                // The writer's words for non-finite floats are elements too.
                if constexpr (std::is_floating_point_v<E> || std::is_same_v<E, JsonValue>) {
                    if (auto f = NonFiniteWord()) {
                        items.push_back(static_cast<E>(*f));
                        continue;
                    }
                }
                return ReadResult::Null;
            case TOKEN::Comma:
                continue;
            case TOKEN::Colon:
                // A colon is no element; the list reads as null (and the
                // colon is passed so the read moves on).
                ++pos_;
                return ReadResult::Null;
            case TOKEN::ArrayClose:
                if constexpr (detail::IsVector<L>::value) {
                    out.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
                } else {
                    if (items.size() != out.size()) return ReadResult::Mismatch;
                    std::move(items.begin(), items.end(), out.begin());
                }
                return ReadResult::Value;
            default: {
                E item{};
                // Null stands for the element type's empty value.
                if (ParseByToken(token, item) == ReadResult::Mismatch) {
                    throw JSONException("list element is not of the list's element type");
                }
                items.push_back(std::move(item));
            }
        }
    }
}

// [SECTION] Converter types

template <class T>
ReadResult JSONParser::ParseConverted(TOKEN token, T& out) {
    if (token != TOKEN::ObjectOpen) return Skip(token);
    JsonValue value = ParseObject();
    if (auto* v = value.TryAs<T>()) {
        out = std::move(*v);
        return ReadResult::Value;
    }
    if constexpr (std::is_same_v<T, engine::Keyframe>) {
        // A keyframe carries no "__type"; a typed field still reads it.
        if (value.Is<JsonValue::Object>()) {
            out = KeyframeFromObject(value);
            return ReadResult::Value;
        }
    }
    return value.IsNull() ? ReadResult::Null : ReadResult::Mismatch;
}

// [SECTION] Dispatch by token

template <class T>
ReadResult JSONParser::ParseByToken(TOKEN token, T& out) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        JsonValue value = ParseByToken(token);
        if (value.IsNull()) return ReadResult::Null;
        out = std::move(value);
        return ReadResult::Value;
    } else if constexpr (detail::Nullable<T>::value) {
        typename detail::Nullable<T>::Inner inner{};
        ReadResult r = ParseByToken(token, inner);
        if (r == ReadResult::Value) detail::Nullable<T>::Set(out, std::move(inner));
        return r;
    } else if constexpr (detail::HasConverter<T>) {
        return ParseConverted(token, out);
    } else {
        static_assert(detail::IsText<T> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                          std::is_same_v<T, engine::Guid> || detail::IsMap<T>::value || detail::IsRecord<T> ||
                          detail::IsVector<T>::value || detail::IsStdArray<T>::value,
                      "PebbleJSON cannot read this type: give it Fields()");
        switch (token) {
            case TOKEN::String:
                if constexpr (detail::IsText<T> || std::is_enum_v<T> || std::is_same_v<T, engine::Guid>) {
                    return ParseStringAs(out);
                } else if constexpr (std::is_same_v<T, char>) {
                    // The writer's one-character string.
                    std::string text;
                    ReadString(text);
                    if (text.size() != 1) return ReadResult::Mismatch;
                    out = text[0];
                    return ReadResult::Value;
                }
                return Skip(token);
            case TOKEN::Number:
                if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
                    return ParseNumberAs(out);
                } else if constexpr (std::is_enum_v<T>) {
                    return ParseNumberAs(out);
                }
                return Skip(token);
            case TOKEN::ObjectOpen:
                if constexpr (detail::IsMap<T>::value) {
                    return ParseDictionary(out);
                } else if constexpr (detail::IsRecord<T>) {
                    return ParseRecord(out);
                }
                return Skip(token);
            case TOKEN::ArrayOpen:
                if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
                    return ParseList(out);
                }
                return Skip(token);
            case TOKEN::True:
            case TOKEN::False:
                if constexpr (std::is_same_v<T, bool>) {
                    out = token == TOKEN::True;
                    return ReadResult::Value;
                }
                return ReadResult::Mismatch;
            case TOKEN::None:
                if constexpr (std::is_floating_point_v<T>) {
                    if (auto f = NonFiniteWord()) {
                        out = static_cast<T>(*f);
                        return ReadResult::Value;
                    }
                }
                return ReadResult::Null;
            default:
                return ReadResult::Null;
        }
    }
}

}  // namespace PebbleJSON
