#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "host/TypeInfo.h"
#include "host/TypeNameHelper.h"
#include "platform/core/Delegate.h"
#include "platform/core/TypeName.h"
#include "platform/tasks/Monitor.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis::Ioc {

// Marker of every event message sent through an event aggregator.
class IEvent {
public:
    virtual ~IEvent() = default;
};
inline auto DescribeType(TypeTag<IEvent>) { return TypeSpec<IEvent>("Modules.Trellis.Ioc", "IEvent"); }

class IEventSubscriberBase {
public:
    virtual ~IEventSubscriberBase() = default;
};

// Handles events of T and, for an object subscribed whole, of every type
// that registers T among its bases.
template <class T>
class IEventSubscriber : public virtual IEventSubscriberBase {
public:
    virtual engine::Task<> OnHandleEventAsync(std::shared_ptr<T> evt) = 0;
};

class ISubscriptionToken {
public:
    virtual ~ISubscriptionToken() = default;
};

template <class T>
using EventHandler = engine::Func<engine::Task<>(std::shared_ptr<T>)>;

namespace detail {

template <class T>
std::string EventDisplayName() {
    if constexpr (Registered<T>) {
        return TypeNameHelper::GetTypeDisplayName<T>();
    } else {
        std::string name = engine::QualifiedTypeName<T>();
        for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
            name.replace(at, 2, ".");
        return name;
    }
}

// Starts the handler of an object subscribed whole: its IEventSubscriber
// for X, else for X's registered bases, nearest first. Without `out` it
// only answers whether there is one.
template <class T, class X>
bool TryHandle(IEventSubscriberBase* subscriber, const std::shared_ptr<T>& evt, engine::Task<>* out);
template <class T, class... B>
bool TryHandleBases([[maybe_unused]] IEventSubscriberBase* subscriber, [[maybe_unused]] const std::shared_ptr<T>& evt,
                    [[maybe_unused]] engine::Task<>* out, TypeList<B...>) {
    return (TryHandle<T, B>(subscriber, evt, out) || ...);
}
template <class T, class X>
bool TryHandle(IEventSubscriberBase* subscriber, const std::shared_ptr<T>& evt, engine::Task<>* out) {
    if (auto* handler = dynamic_cast<IEventSubscriber<X>*>(subscriber)) {
        if (out) *out = handler->OnHandleEventAsync(evt);
        return true;
    }
    return TryHandleBases<T>(subscriber, evt, out, BasesOf<X>{});
}

}  // namespace detail

// How an event published as T is matched and handed over; one per T.
struct EventRoute {
    const void* key;
    std::string (*eventName)();
    bool (*complexHandles)(IEventSubscriberBase* subscriber);
    bool (*complexPublish)(IEventSubscriberBase* subscriber, const std::shared_ptr<void>& evt, engine::Task<>* out);

    template <class T>
    static const EventRoute& Of() {
        static const char anchor = 0;
        static const EventRoute route{
            &anchor, &detail::EventDisplayName<T>,
            [](IEventSubscriberBase* s) { return s && detail::TryHandle<T, T>(s, nullptr, nullptr); },
            [](IEventSubscriberBase* s, const std::shared_ptr<void>& evt, engine::Task<>* out) {
                return s && detail::TryHandle<T, T>(s, std::static_pointer_cast<T>(evt), out);
            }};
        return route;
    }
};

// One subscription; it is also the token that removes it.
class ISubscriberDescriptor : public ISubscriptionToken {
public:
    template <class T>
    bool HandlesEvent() const {
        return Handles(EventRoute::Of<T>());
    }
    virtual bool Handles(const EventRoute& route) const = 0;
    virtual bool Equals(const ISubscriberDescriptor& other) const = 0;
    // Starts the handler for an event published by `route`; an invalid task
    // when none was started.
    virtual engine::Task<> Publish(const EventRoute& route, const std::shared_ptr<void>& evt) const = 0;
};

template <class T>
class ISingleEventSubscriberDescriptor : public ISubscriberDescriptor {
public:
    virtual engine::Task<> PublishEventAsync(std::shared_ptr<T> evt) const = 0;
};

class IMultiEventsSubscriberDescriptor : public ISubscriberDescriptor {
public:
    template <class T>
    engine::Task<> PublishEventAsync(std::shared_ptr<T> evt) const {
        return Publish(EventRoute::Of<T>(), std::move(evt));
    }
};

// An object subscribed whole: it handles every event type it has an
// IEventSubscriber for (or for a base of).
class ComplexSubscriberDescriptor final : public IMultiEventsSubscriberDescriptor {
public:
    template <class S>
    explicit ComplexSubscriberDescriptor(std::shared_ptr<S> subscriber)
        : subscriberName_(&detail::EventDisplayName<S>) {
        if constexpr (std::is_polymorphic_v<S>) {
            probe_ = dynamic_cast<IEventSubscriberBase*>(subscriber.get());
            identity_ = dynamic_cast<const void*>(subscriber.get());
        } else {
            identity_ = subscriber.get();
        }
        subscriber_ = std::move(subscriber);
    }

    bool Handles(const EventRoute& route) const override { return route.complexHandles(probe_); }
    bool Equals(const ISubscriberDescriptor& other) const override {
        auto* o = dynamic_cast<const ComplexSubscriberDescriptor*>(&other);
        return o && o->identity_ == identity_;
    }
    engine::Task<> Publish(const EventRoute& route, const std::shared_ptr<void>& evt) const override;

private:
    std::shared_ptr<const void> subscriber_;
    const void* identity_ = nullptr;
    IEventSubscriberBase* probe_ = nullptr;
    std::string (*subscriberName_)();
};

// A handler object for exactly TEvent.
template <class TEvent>
class SimpleSubscriberDescriptor final : public ISingleEventSubscriberDescriptor<TEvent> {
public:
    explicit SimpleSubscriberDescriptor(std::shared_ptr<IEventSubscriber<TEvent>> subscriber)
        : subscriber_(std::move(subscriber)) {}

    bool Handles(const EventRoute& route) const override { return route.key == EventRoute::Of<TEvent>().key; }
    bool Equals(const ISubscriberDescriptor& other) const override {
        auto* o = dynamic_cast<const SimpleSubscriberDescriptor*>(&other);
        return o && dynamic_cast<const void*>(o->subscriber_.get()) == dynamic_cast<const void*>(subscriber_.get());
    }
    engine::Task<> Publish(const EventRoute&, const std::shared_ptr<void>& evt) const override {
        return PublishEventAsync(std::static_pointer_cast<TEvent>(evt));
    }
    engine::Task<> PublishEventAsync(std::shared_ptr<TEvent> evt) const override {
        return subscriber_->OnHandleEventAsync(std::move(evt));
    }

private:
    std::shared_ptr<IEventSubscriber<TEvent>> subscriber_;
};

// A handler function for exactly TEvent; equal functions (same code, same
// target) are one subscription.
template <class TEvent>
class DelegateSubscriberDescriptor final : public ISingleEventSubscriberDescriptor<TEvent> {
public:
    explicit DelegateSubscriberDescriptor(EventHandler<TEvent> subscriber) : subscriber_(std::move(subscriber)) {}

    bool Handles(const EventRoute& route) const override { return route.key == EventRoute::Of<TEvent>().key; }
    bool Equals(const ISubscriberDescriptor& other) const override {
        auto* o = dynamic_cast<const DelegateSubscriberDescriptor*>(&other);
        return o && o->subscriber_ == subscriber_;
    }
    engine::Task<> Publish(const EventRoute&, const std::shared_ptr<void>& evt) const override {
        return PublishEventAsync(std::static_pointer_cast<TEvent>(evt));
    }
    engine::Task<> PublishEventAsync(std::shared_ptr<TEvent> evt) const override { return subscriber_(std::move(evt)); }

private:
    EventHandler<TEvent> subscriber_;
};

// Subscriptions of the three kinds. Adding none gives a null token;
// removing none, or what is not subscribed, gives false.
class ISubscribersCollection {
public:
    virtual ~ISubscribersCollection() = default;

    virtual int SubscribersCount() const = 0;

    template <class T>
    std::shared_ptr<ISubscriptionToken> AddSubscriber(std::shared_ptr<IEventSubscriber<T>> subscriber) {
        static_assert(std::is_base_of_v<IEvent, T>, "events implement IEvent");
        if (!subscriber) return nullptr;
        return AddDescriptor(std::make_shared<SimpleSubscriberDescriptor<T>>(std::move(subscriber)));
    }
    template <class T>
    std::shared_ptr<ISubscriptionToken> AddSubscriber(EventHandler<T> subscriber) {
        static_assert(std::is_base_of_v<IEvent, T>, "events implement IEvent");
        if (!subscriber) return nullptr;
        return AddDescriptor(std::make_shared<DelegateSubscriberDescriptor<T>>(std::move(subscriber)));
    }
    // An object subscribed whole.
    template <class S>
    requires(!std::is_base_of_v<ISubscriptionToken, S>) std::shared_ptr<ISubscriptionToken> AddSubscriber(
        std::shared_ptr<S> subscriber) {
        if (!subscriber) return nullptr;
        return AddDescriptor(std::make_shared<ComplexSubscriberDescriptor>(std::move(subscriber)));
    }

    virtual bool RemoveSubscriber(const std::shared_ptr<ISubscriptionToken>& token) = 0;
    template <class T>
    bool RemoveSubscriber(std::shared_ptr<IEventSubscriber<T>> subscriber) {
        return subscriber && RemoveDescriptor(SimpleSubscriberDescriptor<T>(std::move(subscriber)));
    }
    template <class T>
    bool RemoveSubscriber(EventHandler<T> subscriber) {
        return subscriber && RemoveDescriptor(DelegateSubscriberDescriptor<T>(std::move(subscriber)));
    }
    template <class S>
    requires(!std::is_base_of_v<ISubscriptionToken, S>) bool RemoveSubscriber(std::shared_ptr<S> subscriber) {
        return subscriber && RemoveDescriptor(ComplexSubscriberDescriptor(std::move(subscriber)));
    }

protected:
    virtual std::shared_ptr<ISubscriptionToken> AddDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) = 0;
    // Removes the subscription equal to `descriptor`.
    virtual bool RemoveDescriptor(const ISubscriberDescriptor& descriptor) = 0;
};

class IEventAggregatorScope : public ISubscribersCollection, public IDisposable {};

class IEventAggregator : public ISubscribersCollection {
public:
    // Starts, on this thread, every handler that takes events published as
    // T; the task ends when all of theirs have (faulted with their errors).
    // A handler that throws before returning its task stops the
    // publication and the error reaches the caller.
    template <class T>
    engine::Task<> PublishEventAsync(std::shared_ptr<T> evt) {
        static_assert(std::is_base_of_v<IEvent, T>, "events implement IEvent");
        return Publish(EventRoute::Of<T>(), std::move(evt));
    }
    virtual std::shared_ptr<IEventAggregatorScope> CreateScope() = 0;

protected:
    virtual engine::Task<> Publish(const EventRoute& route, std::shared_ptr<void> evt) = 0;
};

// Typed publish and subscribe inside the process. Subscribers are held
// strongly until removed. Safe from any thread.
class EventAggregator : public IEventAggregator {
public:
    class Scope;

    std::shared_ptr<IEventAggregatorScope> CreateScope() override;
    int SubscribersCount() const override { return count_.load(std::memory_order_acquire); }
    bool RemoveSubscriber(const std::shared_ptr<ISubscriptionToken>& token) override;
    using ISubscribersCollection::RemoveSubscriber;

    // Removes the subscription equal to `descriptor` and returns the stored
    // one, or null when there was none.
    std::shared_ptr<ISubscriberDescriptor> RemoveSubscriberInternal(const ISubscriberDescriptor& descriptor);
    // Removes every one of `tokens` in one step.
    void RemoveSubscribers(const std::vector<std::shared_ptr<ISubscriberDescriptor>>& tokens);

protected:
    engine::Task<> Publish(const EventRoute& route, std::shared_ptr<void> evt) override;
    std::shared_ptr<ISubscriptionToken> AddDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) override;
    bool RemoveDescriptor(const ISubscriberDescriptor& descriptor) override {
        return RemoveSubscriberInternal(descriptor) != nullptr;
    }

private:
    friend class Scope;

    std::vector<std::shared_ptr<ISubscriberDescriptor>> subscribers;  // no two equal
    std::atomic<int> count_{0};
    mutable engine::Monitor lock_;
};

// Groups subscriptions so one Dispose() removes them all from the
// aggregator; it stays usable afterwards. Must not outlive its aggregator.
class EventAggregator::Scope final : public IEventAggregatorScope {
public:
    explicit Scope(EventAggregator& eventAggregator) : eventAggregator(eventAggregator) {}

    int SubscribersCount() const override;
    bool RemoveSubscriber(const std::shared_ptr<ISubscriptionToken>& token) override;
    using ISubscribersCollection::RemoveSubscriber;
    void Dispose() override;

protected:
    std::shared_ptr<ISubscriptionToken> AddDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) override;
    bool RemoveDescriptor(const ISubscriberDescriptor& descriptor) override;

private:
    void Forget(const ISubscriberDescriptor& token);

    EventAggregator& eventAggregator;
    std::vector<std::shared_ptr<ISubscriberDescriptor>> tokens;  // no two equal
    mutable engine::Monitor lock_;
};

inline auto DescribeType(TypeTag<IEventAggregator>) {
    return TypeSpec<IEventAggregator>("Modules.Trellis.Ioc", "IEventAggregator");
}
inline auto DescribeType(TypeTag<EventAggregator>) {
    return TypeSpec<EventAggregator>("Modules.Trellis.Ioc", "EventAggregator")
        .Implements<IEventAggregator>()
        .Constructors<Ctor<>>();
}

}  // namespace Modules::Trellis::Ioc
