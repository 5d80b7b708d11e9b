// The server-time check of StatisticsManager: how far the device clock runs
// ahead of a time server.
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "framework/CustomDebug.h"
#include "framework/pebblejson/Json.h"
#include "platform/core/Application.h"
#include "platform/net/WebRequest.h"
#include "progression/StatisticsManager.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The host of an "http://" address, up to the port, path, query or fragment.
std::string HttpHost(std::string_view rest) {
    if (auto at = rest.find_first_of("/?#"); at != std::string_view::npos) rest = rest.substr(0, at);
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        return close == std::string_view::npos ? std::string() : Lower(rest.substr(0, close + 1));
    }
    return Lower(rest.substr(0, rest.find(':')));
}

// 127.x.y.z written as four decimal parts, "localhost" or [::1].
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        std::size_t end = host.find('.', at);
        if (end == std::string::npos) end = host.size();
        const std::string part = host.substr(at, end - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

// The answer decides how the player's clock is judged, so it must come from
// a verified server: https, or plain http to this machine only.
bool IsTrustedTimeServer(const std::string& url) {
    const std::string lower = Lower(url);
    if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
    if (lower.rfind("http://", 0) == 0) return IsLoopbackHost(HttpHost(std::string_view(url).substr(7)));
    return false;
}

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
    if (IsTrustedTimeServer(serverUrl)) {
        std::unique_ptr<engine::WebRequest> request =
            engine::WebRequest::Get(serverUrl + engine::Application::version());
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
