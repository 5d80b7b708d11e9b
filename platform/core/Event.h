#pragma once
#include <memory>
#include <vector>

#include "platform/core/Delegate.h"

namespace engine {

// A multicast event. Handlers are matched by delegate equality; raising runs
// over a snapshot of the handler list, so handlers may add or remove handlers
// (themselves included) while it runs; the change applies from the next raise.
// Raising does not allocate.
template <class... A>
class Event {
public:
    using Handler = Action<A...>;

    void Add(Handler h) {
        if (!h) return;
        auto next = std::make_shared<std::vector<Handler>>(list_ ? *list_ : std::vector<Handler>{});
        next->push_back(std::move(h));
        list_ = std::move(next);
    }

    // Removes the last handler equal to h, as multicast delegates do.
    void Remove(const Handler& h) {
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

    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }

    void Invoke(A... args) const {
        auto snapshot = list_;
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

    void Clear() { list_.reset(); }
    bool Empty() const { return !list_; }
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    bool Contains(const Handler& h) const {
        if (!list_) return false;
        for (const auto& x : *list_)
            if (x == h) return true;
        return false;
    }

private:
    std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace engine
