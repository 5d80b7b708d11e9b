#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/android/JavaValue.h"
#include "platform/core/Delegate.h"
#include "platform/core/Exceptions.h"

namespace native_detail {

// The C++ parameter types a native answer can carry: text, bool, 32-bit int
// and an array of texts.
template <class P>
constexpr bool IsAnswerParameter =
    std::is_same_v<P, std::string> || std::is_same_v<P, bool> || std::is_same_v<P, std::int32_t> ||
    std::is_same_v<P, engine::android::JavaStringArray>;

template <class P>
const char* ParameterName() {
    return engine::android::ToString(engine::android::JavaTypeOf<P>());
}

// The argument as P, when it is of P's type exactly (a null text or array
// reads as empty, as native code passes no other null).
template <class P>
bool TryTake(const engine::android::JavaValue& value, P& out) {
    if (const P* p = std::get_if<P>(&value)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, engine::android::JavaStringArray>) {
        if (engine::android::TypeOf(value) == engine::android::JavaType::Null) {
            out = P{};
            return true;
        }
    }
    return false;
}

template <class... A>
std::string ParameterList() {
    std::string out = "(";
    [[maybe_unused]] std::size_t i = 0;
    ((out += (i++ ? ", " : ""), out += ParameterName<A>()), ...);
    return out + ")";
}

}  // namespace native_detail

// The record inside each native callback proxy: the managed callback, type-
// erased behind an argument list, and its delivery delay.
class KXAndroidCallback {
public:
    // Invoked with the answer's arguments; throws engine::ArgumentException
    // when they do not fit the wrapped callback's parameters.
    using Delegate = std::function<void(const engine::android::JavaArgs& args)>;

    // Wraps a callback of parameters A...; a null callback gives a null delegate.
    template <class... A>
    requires(native_detail::IsAnswerParameter<A>&&...) static Delegate Wrap(engine::Action<A...> callback) {
        if (!callback) return {};
        return [callback = std::move(callback)](const engine::android::JavaArgs& args) {
            InvokeWith(callback, args, std::index_sequence_for<A...>{});
        };
    }

    const Delegate& ProxyCallback() const { return proxyCallback; }
    void Setup(Delegate callback, float t);

    // Delivers an answer: nothing with a null callback; a delay that is not
    // at least 0 (negative, or not a number) invokes it at once on the calling
    // thread; else it is handed to the scheduler on unscaled time and runs on
    // the main thread once the delay has passed.
    void DynamicInvoke(const engine::android::JavaArgs& args) const;

    // Seconds of unscaled time.
    float time = 0.0f;

private:
    template <class... A, std::size_t... I>
    static void InvokeWith(const engine::Action<A...>& callback, const engine::android::JavaArgs& args,
                           std::index_sequence<I...>) {
        std::tuple<A...> values;
        bool fits = args.size() == sizeof...(A) && (native_detail::TryTake(args[I], std::get<I>(values)) && ...);
        if (!fits) {
            throw engine::ArgumentException("Native callback " + native_detail::ParameterList<A...>() +
                                            " cannot take the arguments " + engine::android::SignatureText(args));
        }
        std::apply(callback, std::move(values));
    }

    Delegate proxyCallback;
};
