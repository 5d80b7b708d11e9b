/*
 * Builds the names and parameter lists of the shared events and hands them to the analytics
 * manager. Every sender ends in the local Send, which does nothing while there is no manager. The
 * session id is the one piece of state: SendSessionStart replaces it and the other senders copy it
 * into their parameters, so events sent before the first session start carry an empty id. The
 * level events may also take the caller's own pairs, which are checked for repeated keys before
 * sending.
 */
#include "monetization/CommonEvents.h"

#include "monetization/AnalyticsManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/time/DateTime.h"

namespace {

// A static inside a function is built on first use, so the id is ready even for code that runs
// during static initialization.
std::string& sessionId() {
    static std::string id;
    return id;
}
// Emptying the id brings back the state from before the first session start.
engine::StaticReset reset_{"CommonEvents", [] { sessionId().clear(); }};

using Parameters = CommonEvents::Parameters;

// Without a manager the event is dropped silently; it is neither queued nor logged.
void Send(const std::string& name, const Parameters& parameters) {
    if (auto* manager = Modules::Analytics::AnalyticsManager::Instance()) manager->SendEvent(name, parameters);
}

// Service and module go in as given, with no change of case: "ads" and "banner" with
// "{0}_{1}_show" make "ads_banner_show".
std::string AdName(const std::string& format, const std::string& service, const std::string& module) {
    return engine::Format(format, service, module);
}

// The fixed pairs, then the caller's; a repeated key is the caller's fault.
Parameters WithOptional(Parameters fixed, const Parameters& optional) {
    for (const auto& pair : optional) {
        // The list searched grows with each accepted pair, so a key repeated among the optional
        // pairs throws as well: with "a" given twice, the second "a" meets the first.
        for (const auto& f : fixed) {
            if (f.first == pair.first) {
                throw engine::ArgumentException("An item with the same key has already been added. Key: " + pair.first);
            }
        }
        // Appended only after the inner loop has ended, since growing the vector would invalidate
        // the iterators that loop uses.
        fixed.push_back(pair);
    }
    return fixed;
}

std::string Number(long long n) { return std::to_string(n); }

}  // namespace

// Returns a reference to the live text, so a caller that needs the id of one session must copy it
// before the next start.
const std::string& CommonEvents::SessionId() { return sessionId(); }

void CommonEvents::SendAdRequest(const std::string& serviceName, const std::string& adModule,
                                 const Text& adIdentifier) {
    Send(AdName("{0}_{1}_request", serviceName, adModule), {{"unit_id", adIdentifier}, {"session_id", sessionId()}});
}

// The event is named "answer", not "respond". Absent texts keep their keys in the list, so the set
// of keys is the same for success and failure.
void CommonEvents::SendAdRespond(const std::string& serviceName, const std::string& adModule, int delay,
                                 const Text& responseResultType, const Text& errorDescription,
                                 const Text& adIdentifier) {
    Send(AdName("{0}_{1}_answer", serviceName, adModule), {{"delay", Number(delay)},
                                                           {"unit_id", adIdentifier},
                                                           {"status", responseResultType},
                                                           {"error_description", errorDescription},
                                                           {"session_id", sessionId()}});
}

void CommonEvents::SendImpressionData(const std::string& serviceName, const Text& impressionJsonData,
                                      const Text& adIdentifier, float revenue) {
    // The float is widened before formatting, so the digits are those of the stored float: 0.1f is
    // written as roughly 0.1000000015, not as 0.1.
    std::string fixed;
    engine::AppendNumber(fixed, static_cast<double>(revenue), "F17");
    Send(engine::Format("af_{0}_ilrd_revenue", serviceName), {{"unit_id", adIdentifier},
                                                              {"af_revenue", fixed},
                                                              {"impression_json_data", impressionJsonData},
                                                              {"session_id", sessionId()}});
}

void CommonEvents::SendAdShow(const std::string& serviceName, const std::string& adModule,
                              const Text& responseResultType, int delay, const Text& errorDescription,
                              const Text& adIdentifier, const Text& placement) {
    Send(AdName("{0}_{1}_show", serviceName, adModule), {{"delay", Number(delay)},
                                                         {"placement", placement},
                                                         {"unit_id", adIdentifier},
                                                         {"status", responseResultType},
                                                         {"error_description", errorDescription},
                                                         {"session_id", sessionId()}});
}

void CommonEvents::SendAdClick(const std::string& serviceName, const std::string& adModule, const Text& adIdentifier,
                               const Text& placement) {
    Send(AdName("{0}_{1}_click", serviceName, adModule),
         {{"placement", placement}, {"unit_id", adIdentifier}, {"session_id", sessionId()}});
}

void CommonEvents::SendAdExpire(const std::string& serviceName, const std::string& adModule, int delay,
                                const Text& adIdentifier) {
    Send(AdName("{0}_{1}_expire", serviceName, adModule),
         {{"unit_id", adIdentifier}, {"delay", Number(delay)}, {"session_id", sessionId()}});
}

// The flag is sent as the text "True" or "False", with a capital, not as a boolean.
void CommonEvents::SendAdAvailabilityCheck(const std::string& serviceName, const std::string& adModule,
                                           bool adAvailabilityStatus, const Text& adPlacement) {
    Send(AdName("{0}_{1}_availability_check", serviceName, adModule),
         {{"ad_availability_status", std::string(adAvailabilityStatus ? "True" : "False")},
          {"session_id", sessionId()},
          {"placement", adPlacement}});
}

void CommonEvents::SendSessionStart() {
    // The factor means 10,000 ticks to a millisecond: 25,000 ticks give 2.5. The id is thus the
    // local reading of the clock as a number, not a random value.
    double milliseconds = static_cast<double>((engine::DateTime::Now() - engine::DateTime::MinValue).Ticks()) * 0.0001;
    std::string id;
    engine::AppendNumber(id, milliseconds, "F17");
    // Stored before sending, so "session_start" already carries the new id.
    sessionId() = id;
    Send("session_start", {{"session_id", sessionId()}});
}

// Leaves the id in place, so events sent between this and the next start still belong to the
// finished session.
void CommonEvents::SendSessionFinish(int sessionLengthInSeconds) {
    Send("session_finish", {{"time", Number(sessionLengthInSeconds)}, {"session_id", sessionId()}});
}

void CommonEvents::SendLevelStart(int levelNumber, const std::string& levelId, const Parameters& optionalParameters) {
    Parameters fixed{{"level_number", Number(levelNumber)}, {"session_id", sessionId()}};
    // The key is left out altogether when there is no id. An optional "level_id" from the caller
    // is therefore accepted when levelId is empty and throws when it is not.
    if (!levelId.empty()) fixed.emplace_back("level_id", levelId);
    Send("level_start", WithOptional(std::move(fixed), optionalParameters));
}

// The time is passed on in whole seconds as given; nothing here measures it or pairs the event
// with a level start.
void CommonEvents::SendLevelFinish(int levelNumber, int levelTimeInSeconds, LevelResult levelResult,
                                   const std::string& levelId, const Parameters& optionalParameters) {
    Parameters fixed{{"level_number", Number(levelNumber)},
                     {"time", Number(levelTimeInSeconds)},
                     {"status", engine::EnumToString(levelResult)},
                     {"session_id", sessionId()}};
    if (!levelId.empty()) fixed.emplace_back("level_id", levelId);
    // The merge runs while the arguments are built, so a repeated key throws before Send is
    // entered.
    Send("level_finish", WithOptional(std::move(fixed), optionalParameters));
}

// Takes no optional pairs, so the list needs no check for repeated keys.
void CommonEvents::SendSubLevelStart(int levelNumber, int subLevelNumber, const std::string& levelId) {
    Parameters fixed{{"sublevel_number", Number(subLevelNumber)},
                     {"level_number", Number(levelNumber)},
                     {"session_id", sessionId()}};
    if (!levelId.empty()) fixed.emplace_back("level_id", levelId);
    Send("sublevel_start", fixed);
}

// The result goes out under "status" and the match time under "time", the same keys that
// "level_finish" uses.
void CommonEvents::SendSubLevelFinish(int levelNumber, int subLevelNumber, int matchTimeInSeconds,
                                      LevelResult matchResult, const std::string& levelId) {
    Parameters fixed{{"sublevel_number", Number(subLevelNumber)},
                     {"time", Number(matchTimeInSeconds)},
                     {"status", engine::EnumToString(matchResult)},
                     {"level_number", Number(levelNumber)},
                     {"session_id", sessionId()}};
    if (!levelId.empty()) fixed.emplace_back("level_id", levelId);
    Send("sublevel_finish", fixed);
}

// Both texts are optional, but "category" and "name" are in the list even when they hold nothing.
void CommonEvents::SendUnlockContent(int levelNumber, UnlockType unlockType, const Text& contentCategory,
                                     const Text& contentName) {
    Send("unlock_content", {{"level_number", Number(levelNumber)},
                            {"unlock_type", engine::EnumToString(unlockType)},
                            {"category", contentCategory},
                            {"name", contentName},
                            {"session_id", sessionId()}});
}
