#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonScanner.h"

namespace engine {

// Reads well-formed text straight into a type with Fields(), building no
// JSON tree. It takes only what ReadFields would take without a word, and
// gives the values ReadFields gives; on anything else (a fault in the text,
// a member the type does not have, a '$' member, a member given twice, a
// value of another kind, a number out of range, NaN written as text) it
// returns false, `out` is left half-read, and the caller reads the text the
// usual way, so the errors shown are always the usual ones.
// Value kinds: bool, whole numbers, floats, texts, Vector2/3/4, Rect,
// optionals, lists, text-keyed maps, types with Fields(), JSON values
// (nlohmann::json) and kinds with a ReadJsonValue hook.
// `loaderType`, when given, takes a "$type" text member of the top object
// (the loader's own check) rather than giving up on it.
template <HasFields T>
bool ReadFormQuickly(std::string_view text, T& out, std::string* loaderType = nullptr);

namespace detail {

// One JSON value at the start of `text`, read as ParseJson would, inside
// `depth` lists and objects; false where ParseJson's quick reader gives up.
bool QuickJsonValue(std::string_view text, int depth, nlohmann::json& out, std::size_t& used);

class FormReader : public JsonScanner {
public:
    FormReader(std::string_view text, std::string* loaderType) : JsonScanner(text), loaderType_(loaderType) {}

    template <class T>
    bool Whole(T& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // Reads the member `key` into the declared field of that name.
    template <class T>
    class FieldMatcher {
    public:
        FieldMatcher(FormReader& reader, std::string_view key) : reader_(reader), key_(key) {}

        template <class F>
        void operator()(std::string_view name, F& field) {
            const unsigned index = index_++;
            if (!ok_ || name != key_) return;
            // Two declared fields of one name would both read the member.
            if (found_) {
                ok_ = false;
                return;
            }
            found_ = true;
            foundIndex_ = index;
            ok_ = reader_.Value(field);
        }

        bool found() const { return found_; }
        bool ok() const { return ok_; }
        unsigned index() const { return foundIndex_; }

    private:
        FormReader& reader_;
        std::string_view key_;
        unsigned index_ = 0;
        unsigned foundIndex_ = 0;
        bool found_ = false;
        bool ok_ = true;
    };

    bool Number(double& out) {
        JsonScanner::Number n;
        if (!ReadNumber(n)) return false;
        // As the tree reader converts each kind it stores.
        if (n.kind == JsonScanner::Number::Float) {
            out = n.d;
        } else if (n.kind == JsonScanner::Number::Integer) {
            out = static_cast<double>(n.i);
        } else {
            out = static_cast<double>(n.u);
        }
        return true;
    }

    bool Floats(float* out, std::size_t count) {
        if (!Next('[')) return false;
        ++p_;
        for (std::size_t i = 0; i < count; ++i) {
            SkipSpace();
            double d = 0;
            if (!Number(d)) return false;
            out[i] = static_cast<float>(d);
            SkipSpace();
            if (!Next(i + 1 == count ? ']' : ',')) return false;
            ++p_;
        }
        return true;
    }

    // Calls `member(key)` at each member's value; false when one fails.
    template <class M>
    bool Members(M&& member) {
        if (!Next('{')) return false;
        ++p_;
        SkipSpace();
        if (Next('}')) {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            if (!Next('"') || !String(key)) return false;
            SkipSpace();
            if (!Next(':')) return false;
            ++p_;
            SkipSpace();
            if (!member(key)) return false;
            SkipSpace();
            if (Next('}')) {
                ++p_;
                return true;
            }
            if (!Next(',')) return false;
            ++p_;
            SkipSpace();
        }
    }

    // Lists and objects open for the value being read: a type that holds
    // itself could otherwise recurse as deep as the text nests.
    class Nest {
    public:
        explicit Nest(int& depth) : depth_(depth) { ++depth_; }
        ~Nest() { --depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        bool tooDeep() const { return depth_ > MaxJsonDepth; }

    private:
        int& depth_;
    };
    int depth_ = 0;
    std::string* loaderType_;

    bool Json(nlohmann::json& out) {
        std::size_t used = 0;
        if (!QuickJsonValue(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), depth_, out, used)) {
            return false;
        }
        p_ += used;
        return true;
    }

    template <class T>
    bool Value(T& out) {
        if constexpr (HasContextReadHook<T> || HasReadHook<T>) {
            // A kind with its own reader reads its value's tree, and any
            // word from it sends the text the usual way.
            nlohmann::json j;
            if (!Json(j)) return false;
            if constexpr (HasContextReadHook<T>) {
                ReadContext ctx("");
                ReadJsonValue(j, out, ctx);
                return ctx.ok();
            } else {
                std::string error;
                return static_cast<bool>(ReadJsonValue(j, out, error));
            }
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            return Json(out);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (Word("true")) {
                out = true;
                return true;
            }
            if (Word("false")) {
                out = false;
                return true;
            }
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            // Whole numbers written as such; 3.0 and the like go the usual way.
            JsonScanner::Number n;
            if (!ReadNumber(n)) return false;
            if (n.kind == JsonScanner::Number::Unsigned) {
                if (n.u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
                out = static_cast<T>(n.u);
                return true;
            }
            if (n.kind == JsonScanner::Number::Integer) {
                if constexpr (std::is_unsigned_v<T>) {
                    if (n.i < 0) return false;
                    if (static_cast<std::uint64_t>(n.i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                        return false;
                    }
                } else if (n.i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                           n.i > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                    return false;
                }
                out = static_cast<T>(n.i);
                return true;
            }
            return false;
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (!Number(d)) return false;
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Next('"') && String(out);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return Floats(&out.x, 2);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return Floats(&out.x, 3);
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return Floats(&out.x, 4);
        } else if constexpr (std::is_same_v<T, Rect>) {
            float v[4];
            if (!Floats(v, 4)) return false;
            out = Rect(v[0], v[1], v[2], v[3]);
            return true;
        } else if constexpr (IsOptional<T>::value) {
            if (Word("null")) {
                out.reset();
                return true;
            }
            out.emplace();
            return Value(*out);
        } else if constexpr (IsVector<T>::value) {
            Nest nest(depth_);
            if (nest.tooDeep() || !Next('[')) return false;
            ++p_;
            out.clear();
            SkipSpace();
            if (Next(']')) {
                ++p_;
                return true;
            }
            for (;;) {
                out.emplace_back();
                if (!Value(out.back())) return false;
                SkipSpace();
                if (Next(']')) {
                    ++p_;
                    return true;
                }
                if (!Next(',')) return false;
                ++p_;
                SkipSpace();
            }
        } else if constexpr (IsMap<T>::value) {
            static_assert(std::is_same_v<typename T::key_type, std::string>, "the quick form reader takes text keys");
            Nest nest(depth_);
            if (nest.tooDeep()) return false;
            out.clear();
            return Members([&](const std::string& key) {
                // A repeated key keeps only its last value in the tree.
                auto [it, fresh] = out.try_emplace(key);
                return fresh && Value(it->second);
            });
        } else if constexpr (HasFields<T>) {
            Nest nest(depth_);
            if (nest.tooDeep()) return false;
            std::uint64_t seen = 0;
            const bool read = Members([&](const std::string& key) {
                if (loaderType_ && depth_ == 1 && key == "$type") return Next('"') && String(*loaderType_);
                if (key.empty() || key.front() == '$') return false;
                FieldMatcher<T> matcher(*this, key);
                out.Fields(matcher);
                if (!matcher.found() || !matcher.ok() || matcher.index() >= 64) return false;
                const std::uint64_t bit = std::uint64_t{1} << matcher.index();
                if (seen & bit) return false;
                seen |= bit;
                return true;
            });
            if (!read) return false;
            if constexpr (HasAfterReadHook<T>) out.OnAfterDeserialize();
            return true;
        } else {
            static_assert(sizeof(T) == 0, "the quick form reader does not take this kind");
        }
    }
};

}  // namespace detail

template <HasFields T>
bool ReadFormQuickly(std::string_view text, T& out, std::string* loaderType) {
    return detail::FormReader(text, loaderType).Whole(out);
}

}  // namespace engine
