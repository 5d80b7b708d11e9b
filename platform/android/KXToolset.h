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
class KXToolset {
public:
    static constexpr const char* CallbackInterface = "com.kxtoolset.KXActivity.IKXToolsetCallback";
    static constexpr const char* CallbackMethod = "OnCallback";
    static constexpr const char* NetworkReachabilityClass = "com.kxtoolset.KXNetworkReachability.KXNetworkReachability";
    static constexpr const char* SystemPopupClass = "com.kxtoolset.KXSystemPopupManager.KXSystemPopupManager";

    // The argument forms of "OnCallback", in the interface's order.
    static std::span<const std::vector<JavaType>> CallbackForms();
};

}  // namespace engine::android
