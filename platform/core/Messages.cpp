/*
 * Routes text messages to handlers that components have registered under a method name. Send finds
 * its receivers through an object's name, Invoke goes to one given component, and both run at once
 * on the main thread or are posted to it. One mutex guards the shared entry list; handlers are
 * copied out under it and called after it is released, so they can call back into this class.
 * Entries of destroyed components are removed as the list is next used.
 */
#include "platform/core/Messages.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"

namespace engine {
namespace {

// The raw key serves only for comparing addresses and is never dereferenced. A new component may
// get the address of a destroyed one, so a match also requires owner to be alive. The handler is
// shared so that a delivery in progress can keep it after its entry is replaced or removed.
struct Entry {
    Ref<Component> owner;
    const Component* key;
    std::string method;
    std::shared_ptr<Messages::Handler> handler;
};

struct State {
    std::mutex mutex;
    std::vector<Entry> entries;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::Messages", [] {
                       auto& s = state();
                       // Declared before the lock, so it is destroyed after the unlock and the
                       // handlers' captures are released without the mutex held.
                       std::vector<Entry> dropped;
                       std::lock_guard lock(s.mutex);
                       dropped.swap(s.entries);
                   }};

// Called with the mutex held.
void Prune(State& s) {
    std::erase_if(s.entries, [](const Entry& e) { return !e.owner; });
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& text) {
    GameObject* go = GameObject::Find(objectName);
    if (!go) {
        Debug::LogWarning("SendMessage: no active object named '" + objectName + "' to receive '" + method + "'");
        return;
    }
    // Collected first: a handler may register, unregister or destroy.
    std::vector<std::pair<Ref<Component>, std::shared_ptr<Messages::Handler>>> targets;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        Prune(s);
        // Components form the outer loop, so handlers run in component order and not in the order
        // of registration.
        for (const auto& c : go->components()) {
            for (const auto& e : s.entries) {
                if (e.key == c.get() && e.owner && e.method == method) targets.emplace_back(e.owner, e.handler);
            }
        }
    }
    if (targets.empty()) {
        Debug::LogWarning("SendMessage: object '" + objectName + "' has no handler for '" + method + "'");
        return;
    }
    // Works on the collected list: a handler unregistered by an earlier one still runs in this
    // delivery, and one registered meanwhile waits for the next message.
    for (auto& [owner, handler] : targets) {
        Component* c = owner.get();
        if (!c) continue;  // destroyed by an earlier handler
        try {
            (*handler)(text);
        } catch (...) {
            Debug::LogException(std::current_exception(), c);
        }
    }
}

bool InvokeOn(const Ref<Component>& target, const std::string& method, const std::string& text) {
    Component* c = target.get();
    if (!c) {
        Debug::LogWarning("Invoke: the component to receive '" + method + "' is gone");
        return false;
    }
    std::shared_ptr<Messages::Handler> handler;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        Prune(s);
        for (const auto& e : s.entries) {
            // Register keeps at most one live entry per component and method, so there is no
            // second match to overwrite this one.
            if (e.key == c && e.owner && e.method == method) handler = e.handler;
        }
    }
    if (!handler) {
        Debug::LogWarning("Invoke: the component on '" + c->name() + "' has no method '" + method + "'", c);
        return false;
    }
    try {
        (*handler)(text);
    } catch (...) {
        Debug::LogException(std::current_exception(), c);
    }
    // A handler that threw still counts as having run.
    return true;
}

}  // namespace

void Messages::Register(Component* component, std::string method, Handler handler) {
    if (!IsAlive(component) || !handler) return;
    auto& s = state();
    auto shared = std::make_shared<Handler>(std::move(handler));
    std::lock_guard lock(s.mutex);
    Prune(s);
    for (auto& e : s.entries) {
        if (e.key == component && e.owner && e.method == method) {
            // Replaces the handler in place, so the pair stays unique.
            e.handler = std::move(shared);
            return;
        }
    }
    s.entries.push_back({Ref<Component>(component), component, std::move(method), std::move(shared)});
}

void Messages::Unregister(Component* component, std::string_view method) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.entries, [&](const Entry& e) { return !e.owner || (e.key == component && e.method == method); });
}

void Messages::Send(std::string_view objectName, std::string_view method, std::string_view text) {
    if (!MainThread::IsMainThread()) {
        // The views may refer to text that is gone by the time the work runs, so the lambda owns
        // copies. The object is looked up by name at delivery, not now.
        MainThread::Post(
            [o = std::string(objectName), m = std::string(method), t = std::string(text)] { Deliver(o, m, t); });
        return;
    }
    Deliver(std::string(objectName), std::string(method), std::string(text));
}

bool Messages::Invoke(Component* component, std::string_view method, std::string_view text) {
    // The weak handle lets posted work notice that the component was destroyed while it waited.
    Ref<Component> target(IsAlive(component) ? component : nullptr);
    if (!MainThread::IsMainThread()) {
        MainThread::Post([target, m = std::string(method), t = std::string(text)] { InvokeOn(target, m, t); });
        // Means posted only: a component that is gone or has no such handler shows up later as a
        // warning.
        return true;
    }
    return InvokeOn(target, std::string(method), std::string(text));
}

int Messages::HandlerCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    Prune(s);
    return static_cast<int>(s.entries.size());
}

}  // namespace engine
