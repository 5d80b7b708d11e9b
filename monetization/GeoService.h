#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/IGeoService.h"
#include "framework/ScriptableSingleton.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::Utilities {

// Where the geo lookup asks. Both are deployment settings with no value in
// the code; while either is empty no lookup is made.
struct GeoServiceSettings : ScriptableSingleton<GeoServiceSettings> {
    // The service's base address, ending in "/api".
    std::string endpoint;
    // The access token, sent as a Basic authorization credential; never logged.
    std::string authKey;

    template <class V>
    void Fields(V& v) {
        v("endpoint", endpoint);
        v("authKey", authKey);
    }
};

// The answer's status.
enum class Status : int { NOT_FOUND = 0, SUCCESS = 1, FAILED = 2 };

// Asks the geo-lookup service once for the player's country while the
// statistics service holds none. Every outcome completes: a stored code or
// any 200 answer that reads as a place answer with true, anything else (no
// settings, an endpoint that is neither https nor this machine, offline,
// another code, no answer within 10 s, an unreadable body, a code that is
// not two letters) with false.
class GeoService final : public IGeoService, public General::ServicesInitialization::IInitializableService {
public:
    static constexpr const char* GeoUrl = "/geo";
    static constexpr const char* NotConfiguredText =
        "GeoService: the geo lookup is not configured (endpoint or access key missing)";
    static constexpr const char* UntrustedEndpointText =
        "GeoService: the geo lookup needs an https address (plain http only to this machine)";
    static constexpr int TimeoutMilliseconds = 10000;
    static constexpr std::uint64_t MaxAnswerBytes = 64 * 1024;

    static std::string Endpoint() { return GeoServiceSettings::Instance().endpoint; }
    static std::string AuthKey() { return GeoServiceSettings::Instance().authKey; }

    // Completes with Warning when the lookup did not end well; Failed
    // without a statistics service.
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    void Initialize(std::shared_ptr<General::Abstraction::IStatisticsManager> statisticsManager,
                    engine::Action<bool> onComplete) override;

    // The country code of a 200 body when it reads as a place answer with
    // two ASCII letters: empty text for a readable answer that names none
    // (status not SUCCESS); nullopt for a body that does not read.
    static std::optional<std::string> ReadCountryCode(const std::string& body);

    // How long the lookup waits for its answer.
    int timeoutMilliseconds = TimeoutMilliseconds;
};

inline auto DescribeType(Trellis::TypeTag<GeoService>) {
    return Trellis::TypeSpec<GeoService>("Modules.Utilities", "GeoService").Implements<IGeoService>();
}
inline General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<GeoService>) {
    return General::InitializationQueue::InitQueueServiceAttribute(-5, Trellis::TypeOf<IGeoService>(), {});
}

}  // namespace Modules::Utilities
