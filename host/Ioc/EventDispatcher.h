#pragma once
#include <memory>
#include <type_traits>

#include "host/Ioc/EventAggregator.h"

namespace Modules::Trellis::Ioc {

// The process-wide publish and subscribe facade over one event aggregator.
class EventDispatcher {
public:
    template <class T>
    static std::shared_ptr<ISubscriptionToken> Subscribe(EventHandler<T> handler) {
        return Aggregator().AddSubscriber<T>(std::move(handler));
    }
    // Each call makes a new subscription, even for the same action; only
    // the token removes it.
    template <class T>
    static std::shared_ptr<ISubscriptionToken> Subscribe(engine::Action<std::shared_ptr<T>> action) {
        if (!action) return nullptr;
        return Aggregator().AddSubscriber<T>(EventHandler<T>([action](std::shared_ptr<T> evt) {
            action(std::move(evt));
            return engine::Task<>::CompletedTask();
        }));
    }
    // A lambda: a handler when it returns a task, else an action.
    template <class T, class F>
    requires std::is_invocable_v<F&, std::shared_ptr<T>>
    static std::shared_ptr<ISubscriptionToken> Subscribe(F f) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, std::shared_ptr<T>>, engine::Task<>>) {
            return Subscribe<T>(EventHandler<T>(std::move(f)));
        } else {
            return Subscribe<T>(engine::Action<std::shared_ptr<T>>(std::move(f)));
        }
    }

    // Starts the handlers and does not wait for them; errors thrown before
    // a handler returns its task reach the caller.
    template <class T>
    static void Dispatch(std::shared_ptr<T> evt) {
        Aggregator().PublishEventAsync<T>(std::move(evt));
    }

    static void Unsubscribe(const std::shared_ptr<ISubscriptionToken>& token) { Aggregator().RemoveSubscriber(token); }

    static EventAggregator& Aggregator();
};

}  // namespace Modules::Trellis::Ioc
