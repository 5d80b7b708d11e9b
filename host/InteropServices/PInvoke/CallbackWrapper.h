#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/InteropServices/CallbackJson.h"
#include "host/TypeInfo.h"
#include "platform/core/Delegate.h"
#include "platform/core/Exceptions.h"

// Callbacks handed to native plug-ins as a pair {handle, static function}.
// The handle is an id in a checked, thread-safe table that keeps the
// wrapper alive; the native side calls the function with it, and the
// function looks the id up, so a forged, stale or foreign id is logged and
// ignored, never followed.
namespace Modules::Trellis::InteropServices::PInvoke {

enum class CallbackWrapperOptions : std::int32_t { None = 0, Transient = 1, Default = 1 };

class CallbackWrapper : public IDisposable, public std::enable_shared_from_this<CallbackWrapper> {
public:
    explicit CallbackWrapper(CallbackWrapperOptions options) : options_(options) {}
    ~CallbackWrapper() override;
    CallbackWrapper(const CallbackWrapper&) = delete;
    CallbackWrapper& operator=(const CallbackWrapper&) = delete;

    CallbackWrapperOptions Options() const { return options_; }
    bool IsTransient() const {
        return (static_cast<std::int32_t>(options_) & static_cast<std::int32_t>(CallbackWrapperOptions::Transient)) !=
               0;
    }

    // The wrapper's handle, allocated on first use; the same value while it
    // lives. The wrapper must be owned by a std::shared_ptr (the table keeps
    // it alive through it); otherwise throws InvalidOperationException.
    std::intptr_t ToIntPtr();
    // Releases the handle if one is allocated.
    void Dispose() override;
    bool HasHandle() const;

    // The wrapper behind a handle: null for 0 and for unknown or released
    // handles (logged). A T that is transient has its handle released by
    // the lookup; an object of another kind has it released and gives null.
    template <class T>
    static std::shared_ptr<T> FromIntPtr(std::intptr_t ptr) {
        return std::static_pointer_cast<T>(
            Lookup(ptr, [](const CallbackWrapper& w) { return dynamic_cast<const T*>(&w) != nullptr; }));
    }

    // Handles currently allocated, for tests and leak checks.
    static int AllocatedHandleCount();

private:
    static std::shared_ptr<CallbackWrapper> Lookup(std::intptr_t ptr, bool (*isKind)(const CallbackWrapper&));

    std::intptr_t handle = 0;  // guarded by the table's lock
    const CallbackWrapperOptions options_;
};

// [SECTION] Native records

// Native function signatures: the handle and the value (texts are UTF-8,
// a null text reads as empty).
using BooleanCallbackFunction = void (*)(std::intptr_t handle, bool value);
using Int32CallbackFunction = void (*)(std::intptr_t handle, std::int32_t value);
using StringCallbackFunction = void (*)(std::intptr_t handle, const char* value);
using VoidCallbackFunction = void (*)(std::intptr_t handle);

template <class Function>
struct NativeCallbackRecord {
    std::intptr_t ptr = 0;
    Function callback = nullptr;

    NativeCallbackRecord() = default;
    NativeCallbackRecord(std::intptr_t ptr, Function callback) : ptr(ptr), callback(callback) {}
    // A record without a wrapper, for native calls that need none.
    static NativeCallbackRecord ForStaticMethod(Function function) { return NativeCallbackRecord(0, function); }
};

using BooleanCallback = NativeCallbackRecord<BooleanCallbackFunction>;
using Int32Callback = NativeCallbackRecord<Int32CallbackFunction>;
using StringCallback = NativeCallbackRecord<StringCallbackFunction>;
using VoidCallback = NativeCallbackRecord<VoidCallbackFunction>;

// [SECTION] Kind bases

namespace detail {
// Runs an action inside a call from native code: an error cannot cross into
// the native side, so it is logged there.
void InvokeGuarded(const char* kind, const std::function<void()>& call);
std::string FromNative(const char* text);
}  // namespace detail

// The base of one value kind: V is the value type, void for none.
template <class Self, class Record, class... V>
class CallbackWrapperKind : public CallbackWrapper {
public:
    using CallbackWrapper::CallbackWrapper;
    using RecordType = Record;

    virtual void OnInvoke(const V&... value) = 0;

    // {ToIntPtr(), the kind's static invoke function}.
    Record GetCallback() { return Record(ToIntPtr(), &Self::Invoke); }
    // The same for a wrapper that may be null (ArgumentNullException "wrapper").
    static Record ToRecord(const std::shared_ptr<Self>& wrapper) {
        if (!wrapper) throw engine::ArgumentNullException("wrapper");
        return wrapper->GetCallback();
    }
};

class BooleanCallbackWrapperBase : public CallbackWrapperKind<BooleanCallbackWrapperBase, BooleanCallback, bool> {
public:
    using CallbackWrapperKind::CallbackWrapperKind;
    static void Invoke(std::intptr_t handle, bool value);
};

class Int32CallbackWrapperBase : public CallbackWrapperKind<Int32CallbackWrapperBase, Int32Callback, std::int32_t> {
public:
    using CallbackWrapperKind::CallbackWrapperKind;
    static void Invoke(std::intptr_t handle, std::int32_t value);
};

class StringCallbackWrapperBase : public CallbackWrapperKind<StringCallbackWrapperBase, StringCallback, std::string> {
public:
    using CallbackWrapperKind::CallbackWrapperKind;
    static void Invoke(std::intptr_t handle, const char* value);
};

class VoidCallbackWrapperBase : public CallbackWrapperKind<VoidCallbackWrapperBase, VoidCallback> {
public:
    using CallbackWrapperKind::CallbackWrapperKind;
    static void Invoke(std::intptr_t handle);
};

// [SECTION] Members

template <class Base, class... V>
class ActionCallbackWrapper final : public Base {
public:
    explicit ActionCallbackWrapper(engine::Action<V...> action,
                                   CallbackWrapperOptions options = CallbackWrapperOptions::Default)
        : Base(options), action_(std::move(action)) {}
    void OnInvoke(const V&... value) override {
        if (action_) action_(value...);
    }

private:
    engine::Action<V...> action_;
};

using BooleanCallbackWrapper = ActionCallbackWrapper<BooleanCallbackWrapperBase, bool>;
using Int32CallbackWrapper = ActionCallbackWrapper<Int32CallbackWrapperBase, std::int32_t>;
using StringCallbackWrapper = ActionCallbackWrapper<StringCallbackWrapperBase, std::string>;
using VoidCallbackWrapper = ActionCallbackWrapper<VoidCallbackWrapperBase>;

// Parses the text into T (only when an action is set) and runs the action;
// text that does not parse is logged and dropped.
template <class T>
class JsonCallbackWrapper final : public StringCallbackWrapperBase {
public:
    explicit JsonCallbackWrapper(engine::Action<T> action,
                                 CallbackWrapperOptions options = CallbackWrapperOptions::Default)
        : StringCallbackWrapperBase(options), action_(std::move(action)) {}
    void OnInvoke(const std::string& text) override {
        if (!action_) return;
        T value{};
        if (TryReadCallbackJson(text, value)) action_(value);
    }

private:
    engine::Action<T> action_;
};

}  // namespace Modules::Trellis::InteropServices::PInvoke
