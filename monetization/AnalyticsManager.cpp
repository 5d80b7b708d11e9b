/*
 * Routes analytics events and keeps typed ones until a processor exists. The constructor reads
 * events stored by an earlier run; while there is no processor, each typed event joins that list
 * and the whole list is written back to the preferences. The first typed send that finds a
 * processor replays the list in order, deletes the stored copy and then sends its own event.
 * Untyped sends bypass the cache and do not trigger a replay.
 */
#include "monetization/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "monetization/PublisherEventLog.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/JsonReader.h"

namespace Modules::Analytics {

INIT_QUEUE_REGISTER_SERVICE(AnalyticsManager);

namespace {

std::shared_ptr<IAnalyticsManager>& CachedInstance() {
    static std::shared_ptr<IAnalyticsManager> instance;
    return instance;
}
// Drops the cached pointer on a static reset, so the next Instance call asks the services again.
engine::StaticReset reset_{"AnalyticsManager", [] { CachedInstance().reset(); }};

// [{"type": name or null, "eventName": text, "parameters": {name: text or null}}]
std::vector<AnalyticsManager::CachedEvent> ReadCache(const std::string& text) {
    std::vector<AnalyticsManager::CachedEvent> events;
    if (text.empty()) return events;
    nlohmann::ordered_json stored;
    try {
        stored = nlohmann::ordered_json::parse(text);
    } catch (const std::exception&) {
        CustomDebug::LogWarning("Analytics cache unreadable, started empty");
        return events;
    }
    if (!stored.is_array()) return events;
    for (const auto& record : stored) {
        if (!record.is_object()) continue;
        AnalyticsManager::CachedEvent event;
        auto type = record.find("type");
        if (type != record.end() && type->is_string()) {
            // A name that no longer resolves drops the event, because keeping it with a null type
            // would send it to every back end. A missing or null type is kept as null on purpose.
            event.type = AnalyticsServiceType::Find(type->get<std::string>());
            if (!event.type) {
                CustomDebug::LogWarning("Analytics cache: no back end " + type->get<std::string>() + ", event dropped");
                continue;
            }
        }
        auto name = record.find("eventName");
        if (name != record.end() && name->is_string()) event.eventName = name->get<std::string>();
        auto parameters = record.find("parameters");
        if (parameters != record.end() && parameters->is_object()) {
            for (const auto& [key, value] : parameters->items()) {
                // Any value that is not a string, null included, becomes an empty optional; the
                // key is kept.
                event.parameters.emplace_back(
                    key, value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt);
            }
        }
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace

AnalyticsManager::AnalyticsManager() : cachedEvents(ReadCache(CustomPrefs::GetString(AnalyticsCache))) {}

IAnalyticsManager* AnalyticsManager::Instance() {
    auto& instance = CachedInstance();
    // A null result is not final: the lookup is repeated on each call until the service exists.
    if (!instance) instance = General::Services::AnalyticsManager();
    return instance.get();
}

void AnalyticsManager::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    PublisherEventLog::Send(eventName, parameters);
}

void AnalyticsManager::SendEvent(const AnalyticsServiceType* type, const std::string& eventName,
                                 const EventParameters& parameters) {
    auto processor = General::Services::AnalyticsProcessor();
    if (!processor) {
        cachedEvents.push_back({type, eventName, parameters});
        StoreCache();
        return;
    }
    // The events are moved out first, so the member list is already empty while the processor
    // runs.
    auto replay = std::move(cachedEvents);
    cachedEvents.clear();
    for (const CachedEvent& event : replay) {
        if (event.type) {
            processor->SendEvent(event.type, event.eventName, event.parameters);
        } else {
            processor->SendEvent(event.eventName, event.parameters);
        }
    }
    // The stored copy goes only after the replay, so a run that ends midway still has the events
    // on disk, and some may then be sent twice.
    CustomPrefs::DeleteKey(AnalyticsCache);
    processor->SendEvent(type, eventName, parameters);
}

void AnalyticsManager::StoreCache() const {
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (const CachedEvent& event : cachedEvents) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        for (const auto& [key, value] : event.parameters) {
            // An absent value is written as JSON null, which ReadCache turns back into an empty
            // optional. If a key repeats, the last value wins.
            parameters[key] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
        }
        stored.push_back({{"type", event.type ? nlohmann::ordered_json(event.type->Name()) : nlohmann::ordered_json()},
                          {"eventName", event.eventName},
                          {"parameters", std::move(parameters)}});
    }
    CustomPrefs::SetString(AnalyticsCache, stored.dump());
}

}  // namespace Modules::Analytics
