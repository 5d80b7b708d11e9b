#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Delegate.h"

namespace engine {

// An Event whose handlers may be added, removed and raised from any thread:
// changes swap in a new handler list under a lock; a raise runs over the
// list it found, outside the lock.
template <class... A>
class AtomicEvent {
public:
    using Handler = Action<A...>;

    void Add(Handler h) {
        if (!h) return;
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Handler>>(list_ ? *list_ : std::vector<Handler>{});
        next->push_back(std::move(h));
        list_ = std::move(next);
    }
    // Removes the last handler equal to h.
    void Remove(const Handler& h) {
        std::lock_guard lock(mutex_);
        if (!list_) return;
        for (auto i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == h) {
                auto next = std::make_shared<std::vector<Handler>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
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
        std::shared_ptr<const std::vector<Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

    void Clear() {
        std::lock_guard lock(mutex_);
        list_.reset();
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return list_ ? static_cast<int>(list_->size()) : 0;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace engine
