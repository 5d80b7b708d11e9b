/*
 * Passes the platform's low-memory report on to a static event. At load time a static initializer
 * hands MemoryWarningCallback to NativeEntries; when the native side calls it, it invokes the same
 * event that callers add to and remove from here.
 */
#include "framework/native/KXMemoryWarningManager.h"

#include "platform/android/NativeEntries.h"
#include "platform/core/StaticState.h"

namespace {

struct Statics {
    engine::Event<> onMemoryWarning;
    bool initialized = false;
};

// Built on first use, so the initializers below and those of other files can reach it in whatever
// order they run.
Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"KXMemoryWarningManager", [] { statics() = Statics{}; }};

[[maybe_unused]] const bool registered_ = [] {
    KXMemoryWarningManager::KXMemoryManagerDelegate entry = &KXMemoryWarningManager::MemoryWarningCallback;
    engine::android::NativeEntries::SetMemoryWarningEntry(entry);
    return true;
}();

}  // namespace

engine::Event<>& KXMemoryWarningManager::OnMemoryWarning() { return statics().onMemoryWarning; }

void KXMemoryWarningManager::Initialize() { statics().initialized = true; }

void KXMemoryWarningManager::RegisterMemoryWarning(engine::Action<> callback) {
    Initialize();
    statics().onMemoryWarning.Add(std::move(callback));
}

void KXMemoryWarningManager::UnregisterMemoryWarning(const engine::Action<>& callback) {
    Initialize();
    statics().onMemoryWarning.Remove(callback);
}

void KXMemoryWarningManager::MemoryWarningCallback() { statics().onMemoryWarning.Invoke(); }
