/*
 * Offers one static call for each shared event, so callers need not know event names or parameter
 * keys. The calls keep no state apart from the session id, which SendSessionStart sets and the
 * others attach. The two enums travel as text, taken from the name tables at the end, so those
 * tables are part of what the analytics side receives.
 */
#pragma once
#include <optional>
#include <span>
#include <string>

#include "framework/IEventLogger.h"
#include "platform/core/EnumNames.h"

// The analytics events the framework modules share, sent untyped through
// the analytics manager. Each carries the current session id.
class CommonEvents {
public:
    // Sent as "status" by the level and sublevel finish events. A new value also needs its row in
    // the name table below.
    enum class LevelResult : int { Complete = 0, Fail = 1, Exit = 2, Reload = 3, Skip = 4 };
    enum class UnlockType : int { Free = 0, InApp = 1, Ads = 2, Progress = 3, Roulette = 4, DailyGift = 5, Other = 6 };

    using Parameters = Modules::Analytics::EventParameters;
    using Text = std::optional<std::string>;

    // There are only static members, so no object can be made.
    CommonEvents() = delete;

    // Empty until the first "session_start".
    static const std::string& SessionId();

    // adModule is the advert kind's name as the caller passes it.
    static void SendAdRequest(const std::string& serviceName, const std::string& adModule, const Text& adIdentifier);
    // A null text means the caller has no value; its key is still sent.
    static void SendAdRespond(const std::string& serviceName, const std::string& adModule, int delay,
                              const Text& responseResultType, const Text& errorDescription, const Text& adIdentifier);
    static void SendImpressionData(const std::string& serviceName, const Text& impressionJsonData,
                                   const Text& adIdentifier, float revenue);
    // Takes the result before the delay, the reverse of SendAdRespond, so check the order when
    // copying a call.
    static void SendAdShow(const std::string& serviceName, const std::string& adModule, const Text& responseResultType,
                           int delay, const Text& errorDescription, const Text& adIdentifier, const Text& placement);
    static void SendAdClick(const std::string& serviceName, const std::string& adModule, const Text& adIdentifier,
                            const Text& placement);
    static void SendAdExpire(const std::string& serviceName, const std::string& adModule, int delay,
                             const Text& adIdentifier);
    static void SendAdAvailabilityCheck(const std::string& serviceName, const std::string& adModule,
                                        bool adAvailabilityStatus, const Text& adPlacement);
    // Replaces the session id, so call it before the events that should belong to the new session.
    static void SendSessionStart();
    static void SendSessionFinish(int sessionLengthInSeconds);
    // Optional pairs follow the fixed ones; one repeating a fixed key throws
    // engine::ArgumentException before anything is sent.
    static void SendLevelStart(int levelNumber, const std::string& levelId = {},
                               const Parameters& optionalParameters = {});
    // The result is turned into its name, so Reload arrives as "Reload" and not as 3.
    static void SendLevelFinish(int levelNumber, int levelTimeInSeconds, LevelResult levelResult,
                                const std::string& levelId = {}, const Parameters& optionalParameters = {});
    // An empty levelId leaves the "level_id" key out.
    static void SendSubLevelStart(int levelNumber, int subLevelNumber, const std::string& levelId = {});
    static void SendSubLevelFinish(int levelNumber, int subLevelNumber, int matchTimeInSeconds, LevelResult matchResult,
                                   const std::string& levelId = {});
    static void SendUnlockContent(int levelNumber, UnlockType unlockType, const Text& contentCategory,
                                  const Text& contentName);
};

// The unnamed argument only selects the overload by its type; its value is not read.
inline std::span<const engine::EnumEntry<CommonEvents::LevelResult>> EnumNames(CommonEvents::LevelResult) {
    using R = CommonEvents::LevelResult;
    // Static storage is required: the returned span points into this array and outlives the call.
    static constexpr engine::EnumEntry<R> names[] = {
        {R::Complete, "Complete"}, {R::Fail, "Fail"}, {R::Exit, "Exit"}, {R::Reload, "Reload"}, {R::Skip, "Skip"}};
    return names;
}
inline std::span<const engine::EnumEntry<CommonEvents::UnlockType>> EnumNames(CommonEvents::UnlockType) {
    using U = CommonEvents::UnlockType;
    // Changing a text here changes the "unlock_type" sent for that value.
    static constexpr engine::EnumEntry<U> names[] = {
        {U::Free, "Free"},         {U::InApp, "InApp"},         {U::Ads, "Ads"},    {U::Progress, "Progress"},
        {U::Roulette, "Roulette"}, {U::DailyGift, "DailyGift"}, {U::Other, "Other"}};
    return names;
}
