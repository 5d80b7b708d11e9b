/*
 * Connects the game to the publisher's configuration, its cloud log and a few small SDK pages.
 * Init resets the state and registers the exit handler; InitData then reads the configuration and,
 * on its first run, offers the cloud-log settings to the SDK. CloudLogReady is the gate between
 * that set-up and QYSendAliyun, which drops records until it is set. Update separately counts down
 * to the play-time reminder while AntiAddiction is on.
 */
#include "publisher/plugin/QuelbySDKUtil.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/http/TrustedEndpoint.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/format/Format.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/utils/QYUtil.h"

namespace {

// An unset or empty variable leaves the text as it was, so it cannot blank a value read from the
// file.
void FromEnvironment(const char* name, std::string& out) {
    if (const char* v = std::getenv(name); v && *v) out = v;
}

}  // namespace

QuelbyCloudLogSettings QuelbyCloudLogSettings::Load() {
    QuelbyCloudLogSettings s;
    std::ifstream in(engine::Application::persistentDataPath() + "/" + kFileName);
    if (in) {
        // With exceptions off, broken JSON gives a discarded value that is not an object, so it
        // ends in the warning below. A missing file skips this block without a message.
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object()) {
            auto read = [&](const char* key, std::string& out) {
                if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
            };
            read("Endpoint", s.Endpoint);
            read("ProjectValue", s.ProjectValue);
            read("AccessKeyId", s.AccessKeyId);
            read("AccessKeySecret", s.AccessKeySecret);
        } else {
            engine::Debug::LogWarning(std::string("QuelbySDKUtil: ") + kFileName + " is not a JSON object; ignored");
        }
    }
    // The environment is read after the file so that its values win, one setting at a time.
    FromEnvironment("QY_CLOUD_LOG_ENDPOINT", s.Endpoint);
    FromEnvironment("QY_CLOUD_LOG_PROJECT", s.ProjectValue);
    FromEnvironment("QY_CLOUD_LOG_ACCESS_KEY_ID", s.AccessKeyId);
    FromEnvironment("QY_CLOUD_LOG_ACCESS_KEY_SECRET", s.AccessKeySecret);
    return s;
}

void QuelbySDKUtil::Init() {
    AntiAddiction = false;
    // QYSDK stores this handler only if its bridge exists, so QYSDK::Init has to run first.
    QYSDK::Instance()->setExitWindowListen(QYCallback(this, &QuelbySDKUtil::ExitGame));
    CurrentTime = AntiTime;
    QuelbyConfigData = {};
    QuelbyCancelAccountData = {};
}

void QuelbySDKUtil::ReadConfig() {
    QuelbyConfigData.AsJson(QYUtil::Parse(QYSDK::Instance()->getConfigKeys()));
    // Listeners see the new configuration here, but AppKeyValue is rebuilt only after they return.
    QuelbyConfigDataUpdata();
    AppKeyValue = "app-" + QuelbyConfigData.app_id.value_or("");
}

bool QuelbySDKUtil::ConfigUsable() const {
    const auto& c = QuelbyConfigData;
    for (const auto* v : {&c.app_id, &c.platform_id, &c.channel_id, &c.distributor_id}) {
        // A missing id and one that is not a 32-bit integer count the same: the configuration is
        // read again at the next login.
        if (!*v || !engine::Parse::Int32(**v)) return false;
    }
    return c.IsValid;
}

void QuelbySDKUtil::InitData() {
    if (!InitOnces) {
        // A configuration that could not be read is asked for again, so the
        // cloud log does not stay off for the whole session.
        if (!ConfigUsable()) ReadConfig();
        return;
    }
    // The configuration comes first because sends use the AppKeyValue built from it.
    ReadConfig();
    // The key and secret are handed to the SDK and kept nowhere here.
    const QuelbyCloudLogSettings s = QuelbyCloudLogSettings::Load();
    Endpoint = s.Endpoint;
    ProjectValue = s.ProjectValue;
    if (s.Endpoint.empty()) {
        engine::Debug::Log("QuelbySDKUtil: no cloud-log endpoint set; the cloud log is not set up");
    } else if (!Modules::Http::IsTrustedEndpoint(s.Endpoint)) {
        // Records carry the player's id: never in the clear.
        engine::Debug::LogError(
            "QuelbySDKUtil: the cloud-log endpoint must be an https URL; the cloud log is not set up");
    } else {
        QYSDK::Instance()->initAliyunParameter(s.Endpoint, s.AccessKeyId, s.AccessKeySecret);
        CloudLogReady = true;
    }
    // Cleared whichever branch ran, so later calls never load the cloud-log settings again.
    InitOnces = false;
}

void QuelbySDKUtil::Update() {
    if (!AntiAddiction) return;
    CurrentTime -= engine::Time::deltaTime();
    if (CurrentTime <= 0) {
        // Adding 60 instead of assigning it carries the overshoot on: at -0.02 the next wait is
        // 59.98 s, and the reminders do not drift.
        CurrentTime += 60;
        ShowAntiAddiction();
    }
}

void QuelbySDKUtil::QYSendAliyun(const std::string& eventid, const std::string& json) {
    // Records carry the player's id: none goes out without an accepted endpoint.
    if (!CloudLogReady) return;
    // AppKeyValue serves as both log store and source, and the event id is the topic.
    QYSDK::Instance()->sendAliyun(ProjectValue, AppKeyValue, eventid, AppKeyValue, json);
}

void QuelbySDKUtil::CustomizeEvent(int eventId, const std::string& data) {
    QYSDK::Instance()->customizeEvent(eventId, data);
}

void QuelbySDKUtil::AdCustomizeEvent(int eventId, const std::string& data) {
    QYSDK::Instance()->customizeEvent(eventId, data);
}

void QuelbySDKUtil::ShowPrivacyAgreement(const std::string& privacyName) {
    QYSDK::Instance()->showPrivacyAgreement(privacyName);
}

void QuelbySDKUtil::OpenSetPermissionsManagement() { QYSDK::Instance()->setPermissionsManagement(); }

void QuelbySDKUtil::CancelAccountData(engine::Action<bool> action) {
    QuelbyCancelAccountData.CancelAccountData(std::move(action));
}

void QuelbySDKUtil::OppoLeisure() {
    if (MChannel() == MC::M_oppo) QYSDK::Instance()->oppoLeisure();
}

void QuelbySDKUtil::ShowAntiAddiction() { QYSDK::Instance()->showTipView(); }

// The SDK is the only sender of the exit answer.
void QuelbySDKUtil::ExitGame(const std::string& /*msg*/) { engine::Application::Quit(); }
