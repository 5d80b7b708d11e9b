/*
 * Gives native code integer handles in place of pointers and routes its calls back to the
 * wrappers. ToIntPtr puts a wrapper in the table; a static Invoke finds it through FromIntPtr and
 * Lookup, then runs OnInvoke inside InvokeGuarded. One mutex guards the entries, the id counter
 * and each wrapper's handle field, and it is released before the callback runs, so a callback may
 * itself register or dispose wrappers.
 */
#include "host/InteropServices/PInvoke/CallbackWrapper.h"

#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis::InteropServices::PInvoke {
namespace {

// Ids count up and are never reused, so a released id stays unknown.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::intptr_t, std::shared_ptr<CallbackWrapper>> entries;
    // Starts at 1 because 0 stands for no handle.
    std::intptr_t nextId = 1;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

engine::StaticReset reset_{"CallbackWrapper handles", [] {
                               // Declared outside the lock's scope so that wrappers are destroyed
                               // after the mutex is released; a destructor that used the table
                               // would otherwise lock it twice on one thread. nextId is not reset,
                               // so old ids stay unknown.
                               std::unordered_map<std::intptr_t, std::shared_ptr<CallbackWrapper>> dropped;
                               {
                                   HandleTable& t = table();
                                   std::lock_guard lock(t.mutex);
                                   dropped.swap(t.entries);
                               }
                               // Each wrapper's own record of its handle is stale now: a
                               // later Dispose finds nothing under it, ToIntPtr makes a new one.
                           }};

}  // namespace

CallbackWrapper::~CallbackWrapper() = default;

std::intptr_t CallbackWrapper::ToIntPtr() {
    // Also null while the wrapper's constructor or destructor is running, so no handle can be made
    // there.
    std::shared_ptr<CallbackWrapper> self = weak_from_this().lock();
    if (!self) throw engine::InvalidOperationException("A callback wrapper must be owned by a std::shared_ptr.");
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    // A non-zero handle is not enough, since a reset empties the table without clearing this
    // field.
    auto it = handle ? t.entries.find(handle) : t.entries.end();
    if (it != t.entries.end() && it->second.get() == this) return handle;
    handle = t.nextId++;
    t.entries.emplace(handle, std::move(self));
    return handle;
}

void CallbackWrapper::Dispose() {
    // Locals are destroyed in reverse order, so this one outlives the lock. If the table held the
    // last share, the wrapper itself is destroyed as this method returns.
    std::shared_ptr<CallbackWrapper> released;  // dropped after the lock
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    if (!handle) return;
    auto it = t.entries.find(handle);
    if (it != t.entries.end() && it->second.get() == this) {
        released = std::move(it->second);
        t.entries.erase(it);
    }
    handle = 0;
}

bool CallbackWrapper::HasHandle() const {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = handle ? t.entries.find(handle) : t.entries.end();
    return it != t.entries.end() && it->second.get() == this;
}

int CallbackWrapper::AllocatedHandleCount() {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    return static_cast<int>(t.entries.size());
}

std::shared_ptr<CallbackWrapper> CallbackWrapper::Lookup(std::intptr_t ptr, bool (*isKind)(const CallbackWrapper&)) {
    // Not logged, because records from ForStaticMethod carry 0.
    if (ptr == 0) return nullptr;
    std::shared_ptr<CallbackWrapper> wrapper;
    bool foreign = false;
    {
        HandleTable& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.entries.find(ptr);
        if (it != t.entries.end()) {
            // This share keeps the wrapper alive once its entry is erased.
            wrapper = it->second;
            // Runs under the lock, so isKind must not call back into the table.
            foreign = !isKind(*wrapper);
            // Released in the same step as the lookup, so a transient wrapper
            // answers one call even when several threads call at once.
            if (foreign || wrapper->IsTransient()) {
                t.entries.erase(it);
                // Lets a later ToIntPtr register the wrapper again under a new id: if 5 was used
                // up, a repeated call with 5 is ignored.
                wrapper->handle = 0;
            }
        }
    }
    if (!wrapper) {
        engine::Debug::LogWarning("Native callback with unknown or released handle " + std::to_string(ptr) +
                                  " ignored.");
        return nullptr;
    }
    if (foreign) {
        engine::Debug::LogWarning("Native callback with handle " + std::to_string(ptr) +
                                  " of another callback kind ignored; the handle is released.");
        return nullptr;
    }
    return wrapper;
}

namespace detail {

void InvokeGuarded(const char* kind, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(kind) + " callback failed inside a native call:");
        engine::Debug::LogException(e);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

// Building a std::string from a null pointer is undefined, hence the test.
std::string FromNative(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace detail

void BooleanCallbackWrapperBase::Invoke(std::intptr_t handle, bool value) {
    if (auto w = FromIntPtr<BooleanCallbackWrapperBase>(handle)) {
        detail::InvokeGuarded("Boolean", [&] { w->OnInvoke(value); });
    }
}

void Int32CallbackWrapperBase::Invoke(std::intptr_t handle, std::int32_t value) {
    if (auto w = FromIntPtr<Int32CallbackWrapperBase>(handle)) {
        // A transient wrapper's handle is already released here, so it stays used up even if the
        // action throws.
        detail::InvokeGuarded("Int32", [&] { w->OnInvoke(value); });
    }
}

void StringCallbackWrapperBase::Invoke(std::intptr_t handle, const char* value) {
    if (auto w = FromIntPtr<StringCallbackWrapperBase>(handle)) {
        const std::string text = detail::FromNative(value);
        detail::InvokeGuarded("String", [&] { w->OnInvoke(text); });
    }
}

void VoidCallbackWrapperBase::Invoke(std::intptr_t handle) {
    // The local share lasts through the call, so the callback can dispose its own wrapper.
    if (auto w = FromIntPtr<VoidCallbackWrapperBase>(handle)) {
        detail::InvokeGuarded("Void", [&] { w->OnInvoke(); });
    }
}

}  // namespace Modules::Trellis::InteropServices::PInvoke
