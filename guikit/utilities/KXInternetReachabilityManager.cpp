/*
 * Polls the engine's reachability at an interval and calls the registered handlers when the value
 * has changed. The handlers sit in one static list behind a mutex, so they can be added before a
 * manager exists and stay after it is gone.
 */
#include "guikit/utilities/KXInternetReachabilityManager.h"

#include <mutex>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Modules::Legacy::InternetReachability::KXInternetReachabilityManager);

namespace Modules::Legacy::InternetReachability {

namespace {

struct Handlers {
    std::mutex mutex;
    std::vector<KXInternetReachabilityManager::Handler> list;
};

Handlers& handlers() {
    static Handlers h;
    static engine::StaticReset reset{"KXInternetReachabilityManager", [] {
                                         std::lock_guard lock(h.mutex);
                                         h.list.clear();
                                     }};
    return h;
}

void Raise(engine::NetworkReachability value) {
    // Handlers run from a copy with the mutex released: std::mutex is not recursive, and a handler
    // that adds or removes one locks it again. A handler removed meanwhile can still get this
    // value.
    std::vector<KXInternetReachabilityManager::Handler> snapshot;
    {
        Handlers& h = handlers();
        std::lock_guard lock(h.mutex);
        snapshot = h.list;
    }
    for (const auto& handler : snapshot) handler(value);
}

}  // namespace

void KXInternetReachabilityManager::AddOnInternetReachabilityChanged(const Handler& handler) {
    if (!handler) return;
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    h.list.push_back(handler);
}

void KXInternetReachabilityManager::RemoveOnInternetReachabilityChanged(const Handler& handler) {
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    // Searches from the end, so of equal registrations the newest goes first.
    for (auto it = h.list.rbegin(); it != h.list.rend(); ++it) {
        if (*it == handler) {
            // base() points one past the reverse iterator's element, so one more step gives the
            // match itself.
            h.list.erase(std::next(it).base());
            return;
        }
    }
}

void KXInternetReachabilityManager::Awake() {
    SingletonBehaviour::Awake();
    internetReachability = engine::Application::internetReachability();
    // The first reading is announced even when it equals the initial NotReachable, which
    // SetInternetReachability would drop.
    Raise(internetReachability);
}

void KXInternetReachabilityManager::Update() {
    currentReachablilityCheckDuration += engine::Time::unscaledDeltaTime();
    if (currentReachablilityCheckDuration < secondsForCheckReachability) return;
    // The overshoot is dropped: with a period of 3 and frames of 0.4, the check comes at 3.2 and
    // counting restarts from 0.
    currentReachablilityCheckDuration = 0.0f;
    SetInternetReachability(engine::Application::internetReachability());
}

void KXInternetReachabilityManager::SetInternetReachability(engine::NetworkReachability value) {
    if (value == internetReachability) return;
    // Stored before the raise, so a handler that reads the property sees the new value.
    internetReachability = value;
    Raise(value);
}

}  // namespace Modules::Legacy::InternetReachability
