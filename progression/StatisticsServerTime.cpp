// The server-time check of StatisticsManager: how far the device clock runs
// ahead of a time server.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "framework/CustomDebug.h"
#include "framework/http/TrustedEndpoint.h"
#include "framework/pebblejson/Json.h"
#include "platform/core/Application.h"
#include "platform/net/WebRequest.h"
#include "progression/StatisticsManager.h"

namespace {

constexpr std::chrono::seconds AnswerLimit{10};

// The string a JSON text holds; none for any other text.
std::optional<std::string> JsonString(const std::string& text) {
    try {
        return PebbleJSON::JsonConvert::DeserializeObject<std::optional<std::string>>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

engine::Routine StatisticsManager::CheckServerTime(engine::Action<engine::TimeSpan, TimeState> callback) {
    const std::string serverUrl = SERVER_URL();
    std::optional<std::string> answer;
    if (Modules::Http::IsTrustedEndpoint(serverUrl)) {
        std::unique_ptr<engine::WebRequest> request =
            engine::WebRequest::Get(serverUrl + engine::Application::version());
        // A server that never answers must still end the check.
        request->SetTimeout(AnswerLimit);
        request->SendWebRequest();
        while (!request->isDone()) co_await engine::NextFrame();
        if (request->result() == engine::WebRequestResult::Success) answer = JsonString(request->text());
    } else if (!serverUrl.empty()) {
        CustomDebug::LogWarning("Server time check needs an https address (plain http only to this machine): " +
                                serverUrl);
    }

    if (!answer) {
        SetCurrentTimeState(TimeState::Undefined);
    } else {
        auto serverTime = engine::DateTime::TryParseExact(
            *answer, TIME_FORMAT, engine::DateTimeStyles::AdjustToUniversal | engine::DateTimeStyles::AssumeUniversal);
        if (!serverTime) co_return;  // a malformed date ends the check: nothing changes, no callback
        SetCheatedTime(engine::DateTime::UtcNow() - *serverTime);
        SetLastRealUtcTime(engine::DateTime::UtcNow() - cheatedTime);
    }
    if (callback) callback(cheatedTime, currentTimeState);
}

void StatisticsManager::SetCheatedTime(engine::TimeSpan value) {
    cheatedTime = value;
    currentTimeState = value.TotalMinutes() > USER_TIME_MINUTES_OFFSET ? TimeState::Cheated : TimeState::Normal;
}

engine::DateTime StatisticsManager::RealUtcTime() const { return engine::DateTime::UtcNow() - cheatedTime; }
