/*
 * Finds the player's country through a web lookup and stores it in the statistics service.
 * InitilizeService fetches that service and maps the outcome to the container's callbacks, while
 * Initialize does the work: it leaves early when a code is already stored or the lookup cannot be
 * made, and otherwise sends one request. The answer goes through ReadCountryCode, and storing and
 * completion run in a step given to the scheduler.
 */
#include "monetization/GeoService.h"

#include <nlohmann/json.hpp>

#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "framework/http/EngineHttpClient.h"
#include "framework/http/HttpExtensions.h"
#include "framework/http/HttpResponseCode.h"
#include "framework/http/TrustedEndpoint.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/networking/ReachabilityHandler.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "platform/resources/SettingsRegistry.h"
#include "platform/serialization/JsonReader.h"

namespace Modules::Utilities {

ENGINE_REGISTER_SETTINGS(GeoServiceSettings);
INIT_QUEUE_REGISTER_SERVICE(GeoService);

using General::Abstraction::IStatisticsManager;
using General::ServicesInitialization::InitializationStatus;

void GeoService::InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                                  ErrorCallback onErrorCallback) {
    auto statisticsManager = Trellis::Ioc::ServiceProviderExtension::GetService<IStatisticsManager>(container);
    if (!statisticsManager) {
        if (onErrorCallback) onErrorCallback(this, InitializationStatus::Failed);
        return;
    }
    // A failed lookup is only a Warning, unlike the missing statistics service above, which is
    // Failed.
    Initialize(std::move(statisticsManager), [this, onCompleteCallback, onErrorCallback](bool done) {
        if (done) {
            if (onCompleteCallback) onCompleteCallback();
        } else if (onErrorCallback) {
            onErrorCallback(this, InitializationStatus::Warning);
        }
    });
}

std::optional<std::string> GeoService::ReadCountryCode(const std::string& body) {
    nlohmann::json answer;
    std::string error;
    if (!engine::ParseJson(body, answer, error) || !answer.is_object()) return std::nullopt;
    auto status = answer.find("status");
    // The status must be a JSON integer; "1" as text or 1.0 counts as unreadable.
    if (status == answer.end() || !status->is_number_integer()) return std::nullopt;
    // An empty text is still a readable answer, so the caller completes with true but stores
    // nothing.
    if (status->get<int>() != static_cast<int>(Status::SUCCESS)) return std::string();
    const nlohmann::json* at = &answer;
    for (const char* member : {"place", "address", "country_code"}) {
        // Checked at each level because find looks up keys only in objects: a "place" that is null
        // or a list ends here.
        if (!at->is_object()) return std::nullopt;
        auto next = at->find(member);
        if (next == at->end()) return std::nullopt;
        at = &*next;
    }
    if (!at->is_string()) return std::nullopt;
    // The code is stored for good: only a two-letter country code is one.
    const auto& code = at->get_ref<const std::string&>();
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (code.size() != 2 || !letter(code[0]) || !letter(code[1])) return std::nullopt;
    // Returned as received, with no change of case: "us" stays "us", while "USA" was refused
    // above.
    return code;
}

void GeoService::Initialize(std::shared_ptr<IStatisticsManager> statisticsManager, engine::Action<bool> onComplete) {
    auto complete = [onComplete](bool result) {
        if (onComplete) onComplete(result);
    };
    // A stored code ends the matter without a request, even when the lookup is not configured or
    // the device is offline.
    if (!statisticsManager->CountryCode().empty()) return complete(true);
    const std::string endpoint = Endpoint();
    const std::string token = AuthKey();
    if (endpoint.empty() || token.empty()) {
        CustomDebug::LogWarning(NotConfiguredText);
        return complete(false);
    }
    if (!Http::IsTrustedEndpoint(endpoint)) {
        // The token would travel in the clear.
        CustomDebug::LogWarning(UntrustedEndpointText);
        return complete(false);
    }
    // Known to be offline, so it completes now instead of waiting for the time limit.
    if (Networking::ReachabilityHandler::Instance().NetworkStatus() == Networking::NetworkStatus::NotReachable) {
        return complete(false);
    }

    auto client = std::make_shared<Http::EngineHttpClient>(endpoint);
    client->SetMaxResponseBytes(MaxAnswerBytes);
    auto request = client->Get(GeoUrl);
    Http::HttpRequestExtensions::SetHeader(request, "Authorization", "Basic " + token);
    auto cancellation = std::make_shared<engine::CancellationTokenSource>();
    // A silent server must not hold the start-up.
    cancellation->CancelAfter(timeoutMilliseconds);
    auto sent = request->SendAsync(cancellation->Token());
    // The captured pointers keep the client, request and token source alive after Initialize
    // returns, until the answer or the cancellation comes.
    sent.ContinueWith([this, client, request, cancellation, statisticsManager, complete](auto task) {
        auto step = [task, cancellation, statisticsManager, complete]() mutable {
            bool result = false;
            if (task.IsCompletedSuccessfully()) {
                auto response = task.Result();
                if (response->ResponseCode() == Http::HttpResponseCode::Ok) {
                    auto code = ReadCountryCode(response->Body().value_or(""));
                    if (code && !code->empty()) statisticsManager->SetCountryCode(*code);
                    // True means the body could be read, not that a code was stored. After a
                    // status other than SUCCESS the statistics stay empty, so a later Initialize
                    // asks again.
                    result = code.has_value();
                }
            }
            // Lets go of the token source before the callback runs; this is why the lambda is
            // mutable.
            cancellation.reset();
            complete(result);
        };
        // Zero delay: the scheduler is used to run the step outside the request's continuation,
        // not to postpone it.
        General::Scheduler::Instance()->CallMethodWithDelay(this, step, 0.0f, false);
    });
}

}  // namespace Modules::Utilities
