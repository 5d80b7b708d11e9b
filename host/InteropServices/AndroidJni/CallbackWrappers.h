#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/InteropServices/CallbackJson.h"
#include "platform/android/FoundationLibrary.h"
#include "platform/android/JavaObject.h"
#include "platform/core/Delegate.h"

// Actions that Android code calls back through a Java interface: each
// wrapper is a proxy implementing its interface by name, and the Java side
// calls "onComplete" on it. The action runs on the calling thread; an error
// it throws reaches the Java caller as the call's error.
namespace Modules::Trellis::InteropServices::AndroidJni {

namespace detail {
// The one argument of "onComplete" as V; another type is refused as a Java
// call to a method the proxy does not have.
template <class V>
V Argument(std::string_view method, const engine::android::JavaArgs& args, const std::string& interfaceName) {
    if (method == engine::android::FoundationLibrary::CallbackMethod && args.size() == 1) {
        if (const V* v = std::get_if<V>(&args[0])) return *v;
        if constexpr (std::is_same_v<V, std::string>) {
            if (std::holds_alternative<std::monostate>(args[0])) return std::string();
        }
    }
    throw engine::android::JavaException(
        engine::android::kNoSuchMethod,
        "no method " + interfaceName + "." + std::string(method) + engine::android::SignatureText(args));
}
}  // namespace detail

// The base of one value kind (V), or of the void kind (no V).
template <class... V>
class CallbackWrapperBase : public engine::android::JavaProxy {
public:
    explicit CallbackWrapperBase(std::string interfaceName) : JavaProxy(std::move(interfaceName)) {}
    virtual void onComplete(const V&... value) = 0;

protected:
    engine::android::JavaValue Invoke(std::string_view method, const engine::android::JavaArgs& args) override {
        if constexpr (sizeof...(V) == 0) {
            if (method != engine::android::FoundationLibrary::CallbackMethod || !args.empty()) {
                throw engine::android::JavaException(
                    engine::android::kNoSuchMethod,
                    "no method " + interfaceName() + "." + std::string(method) + engine::android::SignatureText(args));
            }
            onComplete();
        } else {
            onComplete(detail::Argument<V...>(method, args, interfaceName()));
        }
        return {};
    }
};

using BooleanCallbackWrapperBase = CallbackWrapperBase<bool>;
using Int32CallbackWrapperBase = CallbackWrapperBase<std::int32_t>;
using StringCallbackWrapperBase = CallbackWrapperBase<std::string>;
using VoidCallbackWrapperBase = CallbackWrapperBase<>;

template <const char* const* DefaultInterface, class... V>
class ActionCallbackWrapper final : public CallbackWrapperBase<V...> {
public:
    explicit ActionCallbackWrapper(engine::Action<V...> action)
        : ActionCallbackWrapper(*DefaultInterface, std::move(action)) {}
    // A proxy for another Java interface that declares "onComplete" for V.
    ActionCallbackWrapper(std::string interfaceName, engine::Action<V...> action)
        : CallbackWrapperBase<V...>(std::move(interfaceName)), action_(std::move(action)) {}

    void onComplete(const V&... value) override {
        if (action_) action_(value...);
    }

private:
    engine::Action<V...> action_;
};

namespace detail {
inline constexpr const char* BooleanInterface = engine::android::FoundationLibrary::BooleanCallbackInterface;
inline constexpr const char* Int32Interface = engine::android::FoundationLibrary::Int32CallbackInterface;
inline constexpr const char* StringInterface = engine::android::FoundationLibrary::StringCallbackInterface;
inline constexpr const char* VoidInterface = engine::android::FoundationLibrary::VoidCallbackInterface;
}  // namespace detail

using BooleanCallbackWrapper = ActionCallbackWrapper<&detail::BooleanInterface, bool>;
using Int32CallbackWrapper = ActionCallbackWrapper<&detail::Int32Interface, std::int32_t>;
using StringCallbackWrapper = ActionCallbackWrapper<&detail::StringInterface, std::string>;
using VoidCallbackWrapper = ActionCallbackWrapper<&detail::VoidInterface>;

// Parses the JSON text into T and runs the action; with no action set it
// parses nothing. Text that does not parse is logged and dropped.
template <class T>
class JsonCallbackWrapper final : public StringCallbackWrapperBase {
public:
    explicit JsonCallbackWrapper(engine::Action<T> action)
        : StringCallbackWrapperBase(engine::android::FoundationLibrary::JsonCallbackInterface),
          action_(std::move(action)) {}

    void onComplete(const std::string& text) override {
        if (!action_) return;
        T value{};
        if (TryReadCallbackJson(text, value)) action_(value);
    }

private:
    engine::Action<T> action_;
};

}  // namespace Modules::Trellis::InteropServices::AndroidJni
