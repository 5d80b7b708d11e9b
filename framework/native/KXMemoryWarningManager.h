#pragma once
#include "platform/core/Event.h"

// The device's low-memory report as a static event. Main thread.
class KXMemoryWarningManager {
public:
    // The native registration form of the entry.
    using KXMemoryManagerDelegate = void (*)();

    KXMemoryWarningManager() = delete;

    static engine::Event<>& OnMemoryWarning();

    static void Initialize();
    static void RegisterMemoryWarning(engine::Action<> callback);
    static void UnregisterMemoryWarning(const engine::Action<>& callback);

    // Native entry: raises OnMemoryWarning.
    static void MemoryWarningCallback();
};
