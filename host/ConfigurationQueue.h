#pragma once
#include <deque>
#include <type_traits>
#include <utility>

#include "platform/core/Delegate.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis {

// An ordered queue of configuration steps over one configuration T (pass a
// pointer or shared pointer to configure an object in place).
template <class T>
class ConfigurationQueue {
public:
    using Step = engine::Func<engine::Task<>(T)>;

    void Add(Step step) {
        if (step) queue.push_back(std::move(step));
    }
    // A synchronous step that completes at once.
    void Add(engine::Action<T> action) {
        if (!action) return;
        queue.push_back(Step([action = std::move(action)](T config) {
            action(std::move(config));
            return engine::Task<>::CompletedTask();
        }));
    }
    // A lambda: asynchronous when it returns a task.
    template <class F>
    requires std::is_invocable_v<F&, T>
    void Add(F f) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, T>, engine::Task<>>) {
            Add(Step(std::move(f)));
        } else {
            Add(engine::Action<T>(std::move(f)));
        }
    }

    int Count() const { return static_cast<int>(queue.size()); }

    // Takes and awaits the first step while any are queued, steps added
    // meanwhile included. A step's error fails the task; the steps after it
    // stay queued for a later Process.
    engine::Task<> Process(T config) {
        while (!queue.empty()) {
            Step step = std::move(queue.front());
            queue.pop_front();
            co_await step(config);
        }
    }

private:
    std::deque<Step> queue;
};

}  // namespace Modules::Trellis
