#pragma once
#include <string>

#include "platform/core/Delegate.h"
#include "platform/tasks/Task.h"

// The framework's stable device id: the SHA-1 (hexadecimal) of the
// advertising id followed by the salt of DeviceInfoSettings, made once, kept
// in the stored settings under "deviceIdKey" and reused on later launches.
class DeviceInfo {
public:
    static constexpr const char* DefaultAdvertisingId = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* DeviceIdKey = "deviceIdKey";

    // From the settings asset (the project's value when it is missing).
    static const std::string& DeviceIdHashSalt();
    // The engine's unique identifier of the device.
    static std::string UUID();
    static std::string OperationSystemVersion() { return {}; }

    // Answers synchronously: the callback (when set) has run on return.
    static void RequestDeviceId(engine::Action<const std::string&> callback = {});
    // Completes with the id; at once when it is known or answered at once,
    // else after waits of `delay` milliseconds.
    static engine::Task<std::string> RequestDeviceIdAsync(int delay = 250);
    // The platform's advertising id. This build has none: the callback (when
    // set) gets empty text before the call returns.
    static void RequestAdvertisingIdentifier(engine::Action<const std::string&> callback);
};
