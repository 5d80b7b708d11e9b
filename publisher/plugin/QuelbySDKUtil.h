#pragma once
#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "publisher/plugin/QuelbyConfigData.h"
#include "publisher/plugin/QuelbyMoveBehaviourSingleton.h"

// The cloud log's connection settings. They come from outside the
// repository: the environment (QY_CLOUD_LOG_ENDPOINT, QY_CLOUD_LOG_PROJECT,
// QY_CLOUD_LOG_ACCESS_KEY_ID, QY_CLOUD_LOG_ACCESS_KEY_SECRET) over the file
// kFileName in the persistent data folder ({"Endpoint", "ProjectValue",
// "AccessKeyId", "AccessKeySecret"}); empty when neither sets them.
struct QuelbyCloudLogSettings {
    static constexpr const char* kFileName = "cloud-log-settings.json";

    std::string Endpoint;
    std::string ProjectValue;
    std::string AccessKeyId;
    std::string AccessKeySecret;

    static QuelbyCloudLogSettings Load();
};

// The publisher configuration after the login, the cloud log's set-up and
// sends, numbered custom events, and the SDK's small services: privacy
// pages, the permission page, account deletion, the store channel, the
// leisure zone, the exit window and the play-time reminder.
class QuelbySDKUtil : public QuelbyMoveBehaviourSingleton<QuelbySDKUtil> {
public:
    void Init() override;
    // The first login reads the configuration and sets up the cloud log; a
    // later login reads the configuration again while it is invalid or
    // lacks the numbers the cloud-log record needs.
    void InitData() override;
    void Update() override;

    void QYSendAliyun(const std::string& eventid, const std::string& json);
    void CustomizeEvent(int eventId, const std::string& data);
    void AdCustomizeEvent(int eventId, const std::string& data);
    void ShowPrivacyAgreement(const std::string& privacyName);
    void OpenSetPermissionsManagement();
    void CancelAccountData(engine::Action<bool> action);
    MC MChannel() const { return QuelbyConfigData.MChannel; }
    void OppoLeisure();
    void AddQuelbyConfigDataAction(engine::Action<> action) { QuelbyConfigDataUpdata.Add(std::move(action)); }
    void RemovedQuelbyConfigDataAction(const engine::Action<>& action) { QuelbyConfigDataUpdata.Remove(action); }
    void SetAntiAddiction(bool value) { AntiAddiction = value; }
    void ShowAntiAddiction();
    void ExitGame(const std::string& msg);

    bool AntiAddiction = false;
    float CurrentTime = 0;
    float AntiTime = 60;
    bool InitOnces = true;
    // Set once the cloud log's endpoint was accepted and handed to the SDK.
    bool CloudLogReady = false;
    std::string AppKeyValue = "app-";
    std::string Endpoint;
    std::string ProjectValue;
    engine::Event<> QuelbyConfigDataUpdata;
    class QuelbyConfigData QuelbyConfigData;
    class QuelbyCancelAccountData QuelbyCancelAccountData;

private:
    void ReadConfig();
    // Valid, with the integer values the cloud-log record needs.
    bool ConfigUsable() const;
};
