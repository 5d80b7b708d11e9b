#pragma once
#include <span>
#include <vector>

#include "platform/android/JavaValue.h"

namespace engine::android {

// The desktop stand-in of the maker's native library set: the callback
// interface its answers come through, and the classes the framework's
// bridges call, each registered as a built-in Java class.
//
// - KXNetworkReachability: "KXNetworkReachabilityInit"(callback) keeps the
//   callback and answers "OnCallback"(int status) whenever the device's
//   reachability changes (checked once a frame); status 0 none, 1 carrier,
//   2 local network, the value "KXNetworkReachabilityNetworkStatus"() gives.
// - KXSystemPopupManager: "ShowPopUp"(title, message, button, callback) and
//   "ShowPopUpWithTwoButtons"(title, message, first, second, firstCallback,
//   secondCallback, isVerticalLayout, isSecondButtonBold) answer as a user
//   pressing the first button: "OnCallback"() on the first callback, from
//   the next frame's main-thread queue (the stand-in's UI thread).
//   "ShowPopupWithoutButtons"(title, message) and "HidePopupWithoutButtons"()
//   only note what was asked.
// - The store, notification, vibration, sharing and country-code classes:
//   see KXStoreStandIn and KXDeviceStandIns.
class KXToolset {
public:
    static constexpr const char* CallbackInterface = "com.kxtoolset.KXActivity.IKXToolsetCallback";
    static constexpr const char* CallbackMethod = "OnCallback";
    static constexpr const char* NetworkReachabilityClass = "com.kxtoolset.KXNetworkReachability.KXNetworkReachability";
    static constexpr const char* SystemPopupClass = "com.kxtoolset.KXSystemPopupManager.KXSystemPopupManager";
    static constexpr const char* StoreClass = "com.kxtoolset.KXStoreManager.KXStoreManager";
    static constexpr const char* NotificationClass = "com.kxtoolset.KXNotificationManager.KXNotificationManager";
    static constexpr const char* VibrationClass = "com.kxtoolset.KXVibrationManager.KXVibrationManager";
    static constexpr const char* SharingClass = "com.kxtoolset.KXSharingManager.KXSharingManager";
    static constexpr const char* CountryCodeClass = "com.kxtoolset.KXCountryCodeRegister.KXCountryCodeRegister";

    // The argument forms of "OnCallback", in the interface's order.
    static std::span<const std::vector<JavaType>> CallbackForms();

    // Answers "OnCallback" on a callback proxy as the library's UI thread
    // does: from the next frame's main-thread queue, on a Java thread. An
    // answer that fails is logged there. A null callback gets nothing.
    static void AnswerLater(JavaObjectRef callback, JavaArgs args);
};

}  // namespace engine::android
