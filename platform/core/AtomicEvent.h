#pragma once
#include <mutex>

#include "platform/core/Event.h"

namespace engine {

// An Event whose handlers may be added, removed and raised from any thread:
// changes swap in a new handler list under a lock; a raise runs over the
// list it found, outside the lock.
template <class... A>
class AtomicEvent {
public:
    using Handler = Action<A...>;

    void Add(Handler h) {
        std::lock_guard lock(mutex_);
        event_.Add(std::move(h));
    }
    // Removes the last handler equal to h.
    void Remove(const Handler& h) {
        std::lock_guard lock(mutex_);
        event_.Remove(h);
    }
    AtomicEvent& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    AtomicEvent& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }

    void Invoke(A... args) const {
        // A copy of an event shares its current handler list.
        Event<A...> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = event_;
        }
        snapshot.Invoke(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

    void Clear() {
        std::lock_guard lock(mutex_);
        event_.Clear();
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return event_.Count();
    }

private:
    mutable std::mutex mutex_;
    Event<A...> event_;
};

}  // namespace engine
