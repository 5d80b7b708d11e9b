#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Delegate.h"

namespace Modules::General {

// The device's background and foreground report as a static event. Handlers
// get true when the application went to the background, false when it came
// back.
class KXApplicationStateRegister {
public:
    using Handler = engine::Action<bool>;

    // The event: subscriptions may come from any thread. They are serialised
    // by a lock and swap in a new handler list, which the report reads
    // without locking.
    class BackgroundEvent {
    public:
        void Add(Handler handler);
        // Removes the last handler equal to this one.
        void Remove(const Handler& handler);
        BackgroundEvent& operator+=(Handler handler) {
            Add(std::move(handler));
            return *this;
        }
        BackgroundEvent& operator-=(const Handler& handler) {
            Remove(handler);
            return *this;
        }
        int Count() const;
    };

    KXApplicationStateRegister() = delete;

    static BackgroundEvent OnApplicationEnteredBackground;

    // Native entry (main thread): non-zero `result` means the application is
    // in the foreground; the handlers get the negation.
    static void ApplicationChangedState(int result);
};

}  // namespace Modules::General
