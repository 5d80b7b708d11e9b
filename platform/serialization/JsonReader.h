#pragma once
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

// A reference inside a template ({"ref": "Body", "component": "X"}) waiting
// for the whole tree to exist. `assign` gets the object at `path` and, when
// a component was named, that component; it returns false with a message
// when the target does not fit the field.
struct PendingReference {
    std::string path;
    std::string component;
    std::string location;
    std::function<bool(GameObject* target, Component* named, std::string& error)> assign;
};

// Where a read is (file and path inside it) and what went wrong so far.
// Readers keep going after an error so one pass reports every mistake.
class ReadContext {
public:
    explicit ReadContext(std::string file, bool allowReferences = false)
        : file_(std::move(file)), allowReferences_(allowReferences) {}

    const std::string& file() const { return file_; }
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    // The path inside the file: fields joined by '.', list items as [i].
    std::string Location() const;
    // A popped segment's string is kept and written over by the next push,
    // so a path that goes up and down again allocates nothing.
    void Push(std::string_view field) { NextSegment().assign(field); }
    void PushIndex(std::size_t index) {
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
        std::string& segment = NextSegment();
        segment.assign(1, '[');
        segment.append(digits, end);
        segment += ']';
    }
    void Pop() { --depth_; }

    // "Data error in '<file>' at '<path>': <message>".
    void Error(std::string_view message);
    // The same at a location noted earlier (see Location()).
    void ErrorAt(std::string_view location, std::string_view message);
    void UnknownField(std::string_view field);
    void WrongKind(std::string_view expected, const nlohmann::json& found);

    bool allowReferences() const { return allowReferences_; }
    void AddReference(PendingReference ref) { references_.push_back(std::move(ref)); }
    std::vector<PendingReference>& references() { return references_; }

    // Sends every error to the engine log.
    void LogErrors() const;

private:
    std::string file_;
    std::string& NextSegment() {
        if (depth_ == segments_.size()) segments_.emplace_back();
        return segments_[depth_++];
    }

    std::vector<std::string> segments_;
    std::size_t depth_ = 0;
    std::vector<std::string> errors_;
    std::vector<PendingReference> references_;
    bool allowReferences_;
};

// Types with `template <class V> void Fields(V& v)` naming each field once.
template <class T>
concept HasFields = requires(T& t, class JsonReader& r) {
    t.Fields(r);
};

// The hook for value kinds this reader does not know: declare
//   bool ReadJsonValue(const nlohmann::json& j, T& out, std::string& error);
// next to T; return false with a message on bad data.
// Types that finish themselves from what was read (a dictionary rebuilt
// from its parallel lists) declare `void OnAfterDeserialize()`; types that
// bring their stored form up to date before a write declare
// `void OnBeforeSerialize()`. The reader and writer call them.
template <class T>
concept HasAfterReadHook = requires(T& t) {
    t.OnAfterDeserialize();
};
template <class T>
concept HasBeforeWriteHook = requires(T& t) {
    t.OnBeforeSerialize();
};

template <class T>
concept HasReadHook = requires(const nlohmann::json& j, T& t, std::string& e) {
    { ReadJsonValue(j, t, e) } -> std::convertible_to<bool>;
};

// The hook for kinds that read themselves through the context (errors at
// the paths inside them, every error of one pass): declare
//   void ReadJsonValue(const nlohmann::json& j, T& out, ReadContext& ctx);
// next to T. It wins over the plain hook.
template <class T>
concept HasContextReadHook = requires(const nlohmann::json& j, T& t, ReadContext& c) {
    ReadJsonValue(j, t, c);
};

template <class T>
void ReadValue(const nlohmann::json& j, T& out, ReadContext& ctx);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class T, class C, class A>
struct IsMap<std::map<K, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t count, ReadContext& ctx, std::string_view kind);
bool ReadColor(const nlohmann::json& j, Color& out, ReadContext& ctx);
bool ReadColor32(const nlohmann::json& j, Color32& out, ReadContext& ctx);
bool ReadRect(const nlohmann::json& j, Rect& out, ReadContext& ctx);
// Reads {"ref": path[, "component": name]}; false (with an error) otherwise.
bool ReadReferenceForm(const nlohmann::json& j, std::string& path, std::string& component, ReadContext& ctx);

template <class T>
void ReadInteger(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return ctx.Error("number out of range");
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) return ctx.Error("number out of range");
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return ctx.Error("number out of range");
            }
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                return ctx.Error("number out of range");
            }
        }
        out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        // 3.0 is a whole number; 3.5 is not.
        double d = j.get<double>();
        if (std::trunc(d) != d) return ctx.WrongKind("a whole number", j);
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            return ctx.Error("number out of range");
        }
        out = static_cast<T>(d);
    } else {
        ctx.WrongKind("a whole number", j);
    }
}

template <class E>
void ReadEnum(const nlohmann::json& j, E& out, ReadContext& ctx) {
    using U = std::underlying_type_t<E>;
    auto one = [&](const nlohmann::json& item, U& bits) {
        if (!item.is_string()) {
            ctx.WrongKind("the name of a member", item);
            return false;
        }
        auto v = EnumFromString<E>(item.get_ref<const std::string&>());
        if (!v) {
            ctx.Error("'" + item.get<std::string>() + "' is not a member of " + SimpleTypeName<E>());
            return false;
        }
        bits = static_cast<U>(bits | static_cast<U>(*v));
        return true;
    };
    U bits = 0;
    if constexpr (ReadsEnumNumbers<E>()) {
        if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (const auto& e : EnumNameTable<E>()) {
                if (static_cast<long long>(e.value) == n) {
                    out = e.value;
                    return;
                }
            }
            return ctx.Error(std::to_string(n) + " is not a member of " + SimpleTypeName<E>());
        }
    }
    if constexpr (IsFlagsEnum<E>()) {
        if (j.is_array()) {
            bool good = true;
            for (std::size_t i = 0; i < j.size(); ++i) {
                ctx.PushIndex(i);
                good = one(j[i], bits) && good;
                ctx.Pop();
            }
            if (good) out = static_cast<E>(bits);
            return;
        }
    }
    if (one(j, bits)) out = static_cast<E>(bits);
}

template <class T>
void ReadReference(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
    std::string path, component;
    if (!ReadReferenceForm(j, path, component, ctx)) return;
    if (!ctx.allowReferences()) return ctx.Error("references to objects are only allowed inside templates");
    Ref<T>* field = &out;
    ctx.AddReference(PendingReference{path, component, ctx.Location(),
                                      [field](GameObject* target, Component* named, std::string& error) {
                                          if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
                                              if (!named) {
                                                  *field = Ref<T>(target);
                                                  return true;
                                              }
                                          }
                                          if (named) {
                                              if (auto* t = dynamic_cast<T*>(static_cast<Object*>(named))) {
                                                  *field = Ref<T>(t);
                                                  return true;
                                              }
                                              error = "the named component is not a " + SimpleTypeName<T>();
                                              return false;
                                          }
                                          if constexpr (std::is_base_of_v<Component, T>) {
                                              if (auto* t = target->GetComponent<T>()) {
                                                  *field = Ref<T>(t);
                                                  return true;
                                              }
                                          }
                                          error = "the object has no " + SimpleTypeName<T>();
                                          return false;
                                      }});
}

// JSON has no NaN or infinity: the writer stores them as the texts "NaN",
// "Infinity" and "-Infinity", and a float reads a number or one of those.
bool ReadFloatValue(const nlohmann::json& j, double& out);
nlohmann::json FloatJson(double value);

}  // namespace detail

// The reader visitor: `value.Fields(reader)` reads every field present in
// the JSON object; Finish() reports members the type does not have. Members
// whose name starts with '$' belong to the loader and are skipped.
// The object's members are listed once up front, so a declared field is
// found by comparing it with the few members the object has (most declared
// fields are absent) rather than by a look-up in the object's map each.
class JsonReader {
public:
    JsonReader(const nlohmann::json& object, ReadContext& ctx);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    template <class T>
    void operator()(std::string_view name, T& field) {
        const nlohmann::json* value = Take(name);
        if (!value) return;
        ctx_.Push(name);
        ReadValue(*value, field, ctx_);
        ctx_.Pop();
    }

    void Finish();

private:
    struct Member {
        std::string_view key;
        const nlohmann::json* value;
        bool used;
    };
    static constexpr std::size_t kInlineMembers = 12;

    // The member named `name`, marked as read; null when the object has none.
    const nlohmann::json* Take(std::string_view name) {
        for (std::size_t i = 0; i < count_; ++i) {
            Member& m = members_[i];
            if (m.key == name) {
                m.used = true;
                return m.value;
            }
        }
        return nullptr;
    }

    ReadContext& ctx_;
    Member* members_;
    std::size_t count_ = 0;
    Member inline_[kInlineMembers];
    std::vector<Member> more_;
};

// Reads a JSON object into a type with Fields(); fields missing from the
// object keep their values.
template <HasFields T>
void ReadFields(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.WrongKind("an object", j);
    JsonReader reader(j, ctx);
    out.Fields(reader);
    reader.Finish();
    if constexpr (HasAfterReadHook<T>) out.OnAfterDeserialize();
}

template <class T>
void ReadValue(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if constexpr (HasContextReadHook<T>) {
        ReadJsonValue(j, out, ctx);
    } else if constexpr (HasReadHook<T>) {
        std::string error;
        if (!ReadJsonValue(j, out, error)) ctx.Error(error.empty() ? std::string("bad value") : error);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.WrongKind("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        detail::ReadInteger(j, out, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        if (!detail::ReadFloatValue(j, value)) return ctx.WrongKind("a number", j);
        out = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.WrongKind("a text", j);
        out = j.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "declare EnumNames(E) next to the enum (see EnumNames.h)");
        detail::ReadEnum(j, out, ctx);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        detail::ReadFloats(j, &out.x, 2, ctx, "a list of 2 numbers");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        detail::ReadFloats(j, &out.x, 3, ctx, "a list of 3 numbers");
    } else if constexpr (std::is_same_v<T, Vector4>) {
        detail::ReadFloats(j, &out.x, 4, ctx, "a list of 4 numbers");
    } else if constexpr (std::is_same_v<T, Color>) {
        detail::ReadColor(j, out, ctx);
    } else if constexpr (std::is_same_v<T, Color32>) {
        detail::ReadColor32(j, out, ctx);
    } else if constexpr (std::is_same_v<T, Rect>) {
        detail::ReadRect(j, out, ctx);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        out.emplace();
        ReadValue(j, *out, ctx);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) return ctx.WrongKind("a list", j);
        // Sized first so element addresses stay put (references point at them).
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            ReadValue(j[i], out[i], ctx);
            ctx.Pop();
        }
    } else if constexpr (detail::IsStdArray<T>::value) {
        // A fixed count (a channel mask): a list of exactly that many items.
        if (!j.is_array() || j.size() != out.size()) {
            return ctx.WrongKind("a list of " + std::to_string(out.size()) + " items", j);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            ctx.PushIndex(i);
            ReadValue(j[i], out[i], ctx);
            ctx.Pop();
        }
    } else if constexpr (detail::IsMap<T>::value) {
        using Key = typename T::key_type;
        if (!j.is_object()) return ctx.WrongKind("an object", j);
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.Push(it.key());
            if constexpr (std::is_same_v<Key, std::string>) {
                ReadValue(it.value(), out[it.key()], ctx);
            } else if constexpr (std::is_enum_v<Key>) {
                if (auto k = EnumFromString<Key>(it.key())) {
                    ReadValue(it.value(), out[*k], ctx);
                } else {
                    ctx.Error("'" + it.key() + "' is not a member of " + SimpleTypeName<Key>());
                }
            } else {
                static_assert(std::is_integral_v<Key>, "map keys are texts, named enums or whole numbers");
                Key k{};
                ReadValue(nlohmann::json::parse(it.key(), nullptr, false), k, ctx);
                ReadValue(it.value(), out[k], ctx);
            }
            ctx.Pop();
        }
    } else if constexpr (detail::IsRef<T>::value) {
        detail::ReadReference(j, out, ctx);
    } else if constexpr (HasFields<T>) {
        ReadFields(j, out, ctx);
    } else {
        static_assert(sizeof(T) == 0, "no JSON reader for this type: give it Fields() or a ReadJsonValue hook");
    }
}

// Parses text as JSON; on a syntax error, or objects and arrays nested
// deeper than MaxJsonDepth, logs nothing and returns false with the reason
// in `error`.
inline constexpr int MaxJsonDepth = 512;
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
// The same keeping the members' order.
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error);

// Reads a whole file into a type with Fields(). On any error the value is
// left as it was, every error is logged, and false is returned. `display`
// names the file in messages (the path itself when empty).
template <HasFields T>
bool ReadJsonFile(const std::string& path, T& out, std::string display = {});

namespace detail {
bool LoadJsonFile(const std::string& path, const std::string& display, nlohmann::json& out);
}

template <HasFields T>
bool ReadJsonFile(const std::string& path, T& out, std::string display) {
    if (display.empty()) display = path;
    nlohmann::json j;
    if (!detail::LoadJsonFile(path, display, j)) return false;
    ReadContext ctx(display);
    T value = out;
    ReadFields(j, value, ctx);
    if (!ctx.ok()) {
        ctx.LogErrors();
        return false;
    }
    out = std::move(value);
    return true;
}

}  // namespace engine
