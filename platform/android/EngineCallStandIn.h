#pragma once
#include <string>

#include "platform/android/EngineCallStandInSettings.h"

namespace engine::android {

// The desktop stand-in of the publisher's SDK: the Java class ClassName
// whose static field "engineCall" holds the bridge object, with every Java
// method of the SDK's call protocol, each with exactly its parameter list.
// Every call is recorded in the JavaCallLog (initAliyunParameter without
// its arguments: they hold the cloud log's credentials). Answers go as
// engine messages to "QYSdk" from a later frame, after the delays of the
// settings (resources/EngineCallStandInSettings.json):
// - "showLogin": "loginSuccess" {"open_id", "user_id"}, kept per data folder;
// - "getConfigKeys": the six configuration keys as JSON;
// - "initAd": "load_ad_config_success" with one position per kind whose
//   window holds the current time;
// - fetches: "adStatus" adFetchSuccess; shows: adShowSuccess, then for
//   rewards and interstitials adClose with "is_complete" "true";
// - "cancelAccountData": "cancelAccountDataCallback" {"code": 0};
// - "sendAliyun" appends its record to the cloud-log file, "postErrorLog"
//   its report to the error-log file.
// The other methods answer their result type's default.
class EngineCallStandIn {
public:
    static constexpr const char* ClassName = "com.quelbyfun.engineCall.EngineCallImpl";
    static constexpr const char* InstanceField = "engineCall";
    static constexpr const char* Receiver = "QYSdk";
    static constexpr const char* CloudLogFileName = "sdk-cloud-log.log";
    static constexpr const char* ErrorLogFileName = "sdk-error-log.log";
    static constexpr const char* AccountFileName = "sdk-account.json";

    // The settings asset, unless tests set their own (until the static
    // state is reset).
    static const EngineCallStandInSettings& settings();
    static void SetSettings(EngineCallStandInSettings settings);

    // Files in the persistent data folder.
    static std::string cloudLogPath();
    static std::string errorLogPath();

    // Answers waiting for their frame.
    static int PendingAnswers();
};

}  // namespace engine::android
