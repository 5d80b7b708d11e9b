/*
 * Registers built-in Java classes for notifications, vibration, sharing and the country code
 * during static initialisation. A call to one of their methods goes through the recorded wrapper
 * to a small handler, which at most writes a DeviceLog line or reads the scripted device state.
 * That state is one shared Device, changed through the public setters and put back to its defaults
 * by the static reset.
 */
#include "platform/android/KXDeviceStandIns.h"

#include <atomic>
#include <mutex>

#include "platform/android/JavaCallLog.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/KXToolset.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine::android {
namespace {

using T = JavaType;
using S = KXDeviceStandIns;

// The mutex guards countryCode. The vibrator flag is atomic, so it is read and written without the
// lock.
struct Device {
    std::mutex mutex;
    std::string countryCode = S::kDefaultCountryCode;
    std::atomic<bool> vibrator{false};
};

Device& device() {
    // Built on first use, so it is ready for whichever static initialiser or caller reaches it
    // first.
    static Device d;
    return d;
}

StaticReset reset_{"engine::android::KXDeviceStandIns", [] {
                       Device& d = device();
                       std::lock_guard lock(d.mutex);
                       d.countryCode = S::kDefaultCountryCode;
                       d.vibrator = false;
                   }};

// Gives a string argument as it is, and the word null for anything else, so a log line can be
// written even when Java null was passed.
std::string Text(const JavaValue& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string("null");
}

JavaValue Nothing(const JavaArgs&) { return {}; }
// Serves both availability queries. The argument of IsVibrationAvailable is ignored, so every
// vibration type gets the same answer.
JavaValue HasVibrator(const JavaArgs&) { return JavaValue{device().vibrator.load()}; }

JavaClassDefinition NotificationClass() {
    JavaClassDefinition c(KXToolset::NotificationClass);
    JavaCallLog::AddRecordedStatic(c, S::NotificationInit, {T::String, T::String, T::String, T::Int, T::Int}, Nothing);
    JavaCallLog::AddRecordedStatic(
        c, S::ScheduleLocalNotification, {T::String, T::String, T::String, T::String, T::Long, T::Int},
        [](const JavaArgs& a) {
            // With key "daily" and id "7" the line reads: scheduled "7" of "daily". The title,
            // texts and times go only to the handler's arguments and are not logged here.
            DeviceLog::Record("KXNotificationManager", "scheduled \"" + Text(a[1]) + "\" of \"" + Text(a[0]) + "\"");
            return JavaValue{};
        });
    JavaCallLog::AddRecordedStatic(c, S::CancelAllLocalNotificationWithKey, {T::String}, [](const JavaArgs& a) {
        DeviceLog::Record("KXNotificationManager", "cancelled every notification of \"" + Text(a[0]) + "\"");
        return JavaValue{};
    });
    return c;
}

JavaClassDefinition VibrationClass() {
    JavaClassDefinition c(KXToolset::VibrationClass);
    JavaCallLog::AddRecordedStatic(c, S::PlayVibration, {T::Long, T::Int}, Nothing);
    JavaCallLog::AddRecordedStatic(c, S::IsAnyVibrationAvailable, {}, HasVibrator);
    JavaCallLog::AddRecordedStatic(c, S::IsVibrationAvailable, {T::Int}, HasVibrator);
    return c;
}

JavaClassDefinition SharingClass() {
    JavaClassDefinition c(KXToolset::SharingClass);
    JavaCallLog::AddRecordedStatic(c, S::SharingInit, {T::Object, T::Object, T::Object}, Nothing);
    JavaCallLog::AddRecordedStatic(c, S::Share, {T::String, T::String, T::String}, [](const JavaArgs& a) {
        // The first argument is left out of this line. A null text or link appears as the word
        // null.
        DeviceLog::Record("KXSharingManager", "share \"" + Text(a[1]) + "\" " + Text(a[2]));
        return JavaValue{};
    });
    JavaCallLog::AddRecordedStatic(c, S::OpenInstagramLink, {T::String}, Nothing);
    return c;
}

JavaClassDefinition CountryCodeClass() {
    JavaClassDefinition c(KXToolset::CountryCodeClass);
    JavaCallLog::AddRecordedStatic(c, S::LocalPlayerCountryCode, {},
                                   [](const JavaArgs&) { return JavaValue{S::countryCode()}; });
    return c;
}

// The constant exists only for the side effect of its initialiser, which adds the classes before
// they are looked up by name.
[[maybe_unused]] const bool registered_ = [] {
    JavaRegistry::AddBuiltIn(NotificationClass());
    JavaRegistry::AddBuiltIn(VibrationClass());
    JavaRegistry::AddBuiltIn(SharingClass());
    JavaRegistry::AddBuiltIn(CountryCodeClass());
    return true;
}();

}  // namespace

void KXDeviceStandIns::SetVibratorPresent(bool present) { device().vibrator = present; }

void KXDeviceStandIns::SetCountryCode(std::string code) {
    Device& d = device();
    std::lock_guard lock(d.mutex);
    d.countryCode = std::move(code);
}

std::string KXDeviceStandIns::countryCode() {
    Device& d = device();
    std::lock_guard lock(d.mutex);
    // The copy is made while the lock is held, so the caller's string is unaffected by a later
    // SetCountryCode.
    return d.countryCode;
}

}  // namespace engine::android
