/*
 * Answers device id requests from three places in turn: a static string, the stored settings, and
 * a newly computed hash that is then saved. The asynchronous form goes through the callback form
 * and shares the same static string, so whichever runs first fills it for both.
 */
#include "framework/device/DeviceInfo.h"

#include <memory>

#include "framework/device/DeviceInfoSettings.h"
#include "framework/utilities/HashUtilities.h"
#include "framework/utilities/StorageUtility.h"
#include "platform/core/StaticState.h"
#include "platform/device/SystemInfo.h"
#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(DeviceInfoSettings);

namespace {

using Modules::General::Utilities::HashUtilities;
using Modules::General::Utilities::StorageUtility::StorageUtility;

// After a reset the string is empty again, and the next request loads the stored id.
std::string& deviceId() {
    static std::string id;
    static engine::StaticReset reset{"DeviceInfo", [] { id.clear(); }};
    return id;
}

}  // namespace

const std::string& DeviceInfo::DeviceIdHashSalt() { return DeviceInfoSettings::Instance().deviceIdHashSalt; }

std::string DeviceInfo::UUID() { return engine::SystemInfo::deviceUniqueIdentifier(); }

void DeviceInfo::RequestDeviceId(engine::Action<const std::string&> callback) {
    std::string& id = deviceId();
    if (id.empty()) id = StorageUtility::Instance().Load(DeviceIdKey);
    if (id.empty()) {
        // This build has no advertising id.
        id = HashUtilities::Sha1Hash(DefaultAdvertisingId, DeviceIdHashSalt());
        // Once saved, the id no longer follows the salt: a later launch loads this text and skips
        // the hash.
        StorageUtility::Instance().Save(DeviceIdKey, id);
    }
    if (callback) callback(id);
}

engine::Task<std::string> DeviceInfo::RequestDeviceIdAsync(int delay) {
    if (!deviceId().empty()) co_return deviceId();
    // Shared with the callback, which holds its own reference and so does not depend on this
    // coroutine's frame.
    auto answered = std::make_shared<bool>(false);
    RequestDeviceId([answered](const std::string& id) {
        if (!id.empty()) deviceId() = id;
        *answered = true;
    });
    while (!*answered) co_await engine::Task<>::Delay(delay);
    co_return deviceId();
}

void DeviceInfo::RequestAdvertisingIdentifier(engine::Action<const std::string&> callback) {
    if (callback) callback(std::string());
}
