#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/AtomicEvent.h"

// The share sheet bridge. This platform has no share service: the
// operations do nothing and answer false; the native answers are raised as
// events, which any thread may join, leave and raise.
class KXSharingManager {
public:
    static constexpr const char* METHOD_INIT = "KXSharingManagerInit";
    static constexpr const char* METHOD_SHARE = "KXSharingManagerShare";
    static constexpr const char* METHOD_INSTAGRAM = "KXSharingOpenInstagramLink";

    using KXCallbackString = void (*)(const char* activity);
    using KXCallbackBool = void (*)(bool success);

    KXSharingManager() = delete;

    static engine::AtomicEvent<int> OnShareComplete;
    static engine::AtomicEvent<int> OnShareDismiss;
    static engine::AtomicEvent<bool> OnSeriveOpened;

    static void Initialize() {}
    static bool AvaliableService(const std::string& /*scheme*/) { return false; }
    static bool OpenService(const std::string& /*scheme*/) { return false; }
    static void ShareService(const std::string& /*activity*/, const std::string& /*text*/,
                             const std::string& /*link*/) {}
    static void ShareAll(const std::string& /*text*/, const std::string& /*link*/) {}
    static void ShareAll(const std::string& /*text*/, const std::string& /*link*/,
                         const std::vector<std::uint8_t>& /*image*/) {}
    static void OpenInstagramLink(const std::string& /*link*/) {}
    static void DismissSharingViewController() {}

    // Native answers; the activity is not passed on.
    static void ShareServiceComplete(const char* activity);
    static void ShareServiceDismiss(const char* activity);
    static void OpenService(bool success);
};
