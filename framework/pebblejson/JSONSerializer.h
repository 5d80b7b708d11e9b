/*
 * Turns C++ values into JSON text by choosing a branch of SerializeValue from the value's type at
 * compile time. Lists, maps, nullables and records call SerializeValue again for their parts, so
 * one call walks the whole value depth first and appends to the single string that Take finally
 * moves out. Records are visited through detail::VisitFields with a FieldWriter, and converter
 * types are first wrapped in a JsonValue. The enum switch is process-wide and read at each enum,
 * so it has to be set before writing starts and affects writers on other threads too.
 */
#pragma once
#include <atomic>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/pebblejson/JSONException.h"
#include "framework/pebblejson/JsonTypeTraits.h"
#include "framework/pebblejson/JsonValue.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Guid.h"

namespace PebbleJSON {

// One write into a text builder. The output is compact (no white space),
// escapes everything outside printable ASCII as \u and four lower-case hex
// digits (UTF-16 code units), writes floats in the invariant round-trip
// form and leaves null record fields out.
class JSONSerializer {
public:
    // Process-wide: enums are written as their names while this is on.
    // Json::Serialize sets it back to off when it ends.
    static inline std::atomic<bool> SerializeEnumAsString{false};

    template <class T>
    void SerializeValue(const T& value);
    // An exact JsonValue argument picks this overload over the template. Types that merely convert
    // to JsonValue, such as std::string, still go to the template, because its exact match beats a
    // conversion.
    void SerializeValue(const JsonValue& value);
    void SerializeString(std::string_view text);

    const std::string& builder() const { return builder_; }
    // Ends the use of this writer: the text is moved out and builder_ is left valid but with
    // unspecified content.
    std::string Take() { return std::move(builder_); }

private:
    // Serves one record only. A nested record gets its own FieldWriter, so its commas do not mix
    // with those of the record around it.
    struct FieldWriter {
        JSONSerializer& writer;
        bool first = true;
        template <class F>
        void operator()(std::string_view name, const F& field) {
            // The null test comes before the comma and the name, so a skipped field leaves no
            // trace: a=1, b=null, c=3 gives {"a":1,"c":3}.
            if constexpr (detail::Nullable<F>::value) {
                if (detail::Nullable<F>::IsNull(field)) return;
            } else if constexpr (std::is_same_v<F, JsonValue>) {
                // JsonValue is not a Nullable type, so its null state needs a test of its own.
                if (field.IsNull()) return;
            }
            if (!first) writer.builder_ += ',';
            first = false;
            writer.SerializeString(name);
            writer.builder_ += ':';
            writer.SerializeValue(field);
        }
    };

    // open, the items separated by commas, close.
    template <class Range, class Each>
    void SerializeSequence(char open, char close, const Range& items, Each each) {
        builder_ += open;
        bool first = true;
        for (const auto& item : items) {
            if (!first) builder_ += ',';
            first = false;
            each(item);
        }
        builder_ += close;
    }

    template <class T>
    void SerializeInteger(T value) {
        // The longest 64-bit number, -9223372036854775808, takes 20 characters, so to_chars cannot
        // run out of room and its error code needs no check. It writes no terminator, hence the
        // append up to r.ptr.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        builder_.append(buf, r.ptr);
    }
    void SerializeFloat(float value);
    void SerializeDouble(double value);

    template <class E>
    void SerializeEnum(E value) {
        using U = std::underlying_type_t<E>;
        // Relaxed order is enough because no other data is published through this flag.
        if (SerializeEnumAsString.load(std::memory_order_relaxed)) {
            if constexpr (engine::NamedEnum<E>) {
                SerializeString(engine::EnumToString(value));
            } else {
                // An enum without names still becomes text here: the value 3 is written as "3",
                // quotes included.
                SerializeString(std::to_string(static_cast<long long>(static_cast<U>(value))));
            }
        } else if constexpr (std::is_same_v<U, std::int32_t>) {
            SerializeInteger(static_cast<U>(value));
        } else {
            // Thrown at run time although the type is known earlier, because the same enum can
            // still be written while the switch is on.
            throw JSONException("an enum is written as a 32-bit integer, and this enum's underlying type is another");
        }
    }

    // Text keys are quoted and escaped, whole numbers stay bare, so a map from 5 to true gives
    // {5:true}. Enum keys follow the same switch as enum values.
    template <class K>
    void SerializeKey(const K& key) {
        if constexpr (detail::IsText<K>) {
            SerializeString(key);
        } else if constexpr (std::is_enum_v<K>) {
            SerializeEnum(key);
        } else {
            static_assert(detail::IsInteger<K>, "dictionary keys are texts, whole numbers or enums");
            SerializeInteger(key);
        }
    }

    std::string builder_;
};

template <class T>
void JSONSerializer::SerializeValue(const T& value) {
    if constexpr (detail::Nullable<T>::value) {
        if (detail::Nullable<T>::IsNull(value)) {
            // List items, map values and a top-level value keep their place as null; FieldWriter
            // drops record fields that are null before they get here.
            builder_ += "null";
        } else {
            SerializeValue(detail::Nullable<T>::Get(value));
        }
    } else if constexpr (detail::HasConverter<T>) {
        SerializeValue(JsonValue(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        builder_ += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        // A char is a one-character text, while signed char and unsigned char are other types and
        // come out as numbers.
        SerializeString(std::string_view(&value, 1));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        SerializeString(std::string_view(value));
    } else if constexpr (detail::IsInteger<T>) {
        SerializeInteger(value);
    } else if constexpr (std::is_same_v<T, float>) {
        SerializeFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        SerializeDouble(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        SerializeEnum(value);
    } else if constexpr (std::is_same_v<T, engine::Guid>) {
        SerializeString(value.ToString());
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        SerializeSequence('[', ']', value, [this](const auto& item) { SerializeValue(item); });
    } else if constexpr (detail::IsMap<T>::value) {
        // A std::map comes out in key order, an unordered_map in its unspecified iteration order,
        // so equal maps may give different texts.
        SerializeSequence('{', '}', value, [this](const auto& pair) {
            SerializeKey(pair.first);
            builder_ += ':';
            SerializeValue(pair.second);
        });
    } else if constexpr (detail::IsRecord<T>) {
        builder_ += '{';
        FieldWriter writer{*this};
        // Fields() only reads through a writer; it is not const because
        // readers share it.
        detail::VisitFields(const_cast<T&>(value), writer);
        builder_ += '}';
    } else {
        // The condition depends on T, so the assertion fires only when this branch is really
        // compiled for a type.
        static_assert(sizeof(T) == 0, "PebbleJSON cannot write this type: give it Fields()");
    }
}

}  // namespace PebbleJSON
