#pragma once
#include <string>

namespace engine::android {

// The desktop stand-ins of the native library set's notification,
// vibration, sharing and country-code classes (the KXToolset class names),
// registered as built-in Java classes. Every call is recorded in the
// JavaCallLog; a desktop has no notification centre, vibrator or share
// sheet, so the calls only note what was asked and answer what such a
// device answers.
//
// KXToolset::NotificationClass:
//   "KXNotificationInit"(String notificationIcon, String viewIcon,
//     String viewBackground, int titleColor, int descriptionColor)
//   "KXNotificationScheduleLocalNotification"(String key, String id,
//     String title, String description, long fireDateUnixMilliseconds,
//     int daysRepeat)
//   "KXNotificationCancelAllLocalNotificationWithKey"(String key)
// KXToolset::VibrationClass:
//   "KXVibrationManagerPlayVibration"(long milliseconds, int amplitude)
//   "KXVibrationManagerIsAnyVibrationAvailable"() and
//   "KXVibrationManagerIsVibrationAvailable"(int vibrationType): false
//     unless a vibrator is scripted
// KXToolset::SharingClass:
//   "KXSharingManagerInit"(onShareComplete, onShareDismiss, onServiceOpened)
//   "KXSharingManagerShare"(String activity, String text, String link);
//     a null activity shares to every service
//   "KXSharingOpenInstagramLink"(String link)
// KXToolset::CountryCodeClass:
//   "KXCountryCodeRegisterLocalPlayerCountryCode"(): the country-code
//     setting
class KXDeviceStandIns {
public:
    static constexpr const char* NotificationInit = "KXNotificationInit";
    static constexpr const char* ScheduleLocalNotification = "KXNotificationScheduleLocalNotification";
    static constexpr const char* CancelAllLocalNotificationWithKey = "KXNotificationCancelAllLocalNotificationWithKey";
    static constexpr const char* PlayVibration = "KXVibrationManagerPlayVibration";
    static constexpr const char* IsAnyVibrationAvailable = "KXVibrationManagerIsAnyVibrationAvailable";
    static constexpr const char* IsVibrationAvailable = "KXVibrationManagerIsVibrationAvailable";
    static constexpr const char* SharingInit = "KXSharingManagerInit";
    static constexpr const char* Share = "KXSharingManagerShare";
    static constexpr const char* OpenInstagramLink = "KXSharingOpenInstagramLink";
    static constexpr const char* LocalPlayerCountryCode = "KXCountryCodeRegisterLocalPlayerCountryCode";

    static constexpr const char* kDefaultCountryCode = "US";

    // Whether the stand-in device has a vibrator (false until scripted).
    static void SetVibratorPresent(bool present);
    // The device's country (two letters); kDefaultCountryCode until set.
    static void SetCountryCode(std::string code);
    static std::string countryCode();
};

}  // namespace engine::android
