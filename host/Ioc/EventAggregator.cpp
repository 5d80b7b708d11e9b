/*
 * Keeps a list of distinct subscriptions and publishes each event to those that handle its route.
 * Publishing copies the matching entries under the lock, then starts their handlers outside it and
 * joins their tasks. A scope passes additions and removals on to the aggregator and keeps its own
 * list, under its own lock, of what was added through it. Where both locks are held, the scope's
 * is taken first.
 */
#include "host/Ioc/EventAggregator.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace Modules::Trellis::Ioc {
namespace {

using Descriptors = std::vector<std::shared_ptr<ISubscriberDescriptor>>;

// Linear search by Equals(), giving end() when nothing matches. The caller must hold the lock that
// guards `list`, also while it uses the iterator.
Descriptors::iterator FindEqual(Descriptors& list, const ISubscriberDescriptor& d) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->Equals(d); });
}

}  // namespace

engine::Task<> ComplexSubscriberDescriptor::Publish(const EventRoute& route, const std::shared_ptr<void>& evt) const {
    engine::Task<> task;
    // False means that no handler was found, so `task` was not set. Aggregator publications filter
    // with Handles() first, so the warning is for direct calls.
    if (route.complexPublish(probe_, evt, &task)) return task;
    engine::Debug::LogWarning("Failed to pass an event of type '" + route.eventName() + "' to subscriber of type '" +
                              subscriberName_() +
                              "' because the subscriber doesn't inherit interface IEventSubscriber");
    return {};
}

// [SECTION] Aggregator

std::shared_ptr<IEventAggregatorScope> EventAggregator::CreateScope() { return std::make_shared<Scope>(*this); }

std::shared_ptr<ISubscriptionToken> EventAggregator::AddDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) {
    engine::Monitor::Scope lock(lock_);
    if (FindEqual(subscribers, *descriptor) == subscribers.end()) {
        subscribers.push_back(descriptor);
        count_.store(static_cast<int>(subscribers.size()), std::memory_order_release);
    }
    // A duplicate is not stored, yet its descriptor still works as a token because removal goes by
    // equality: subscribing one object twice leaves a count of 1, and either token removes it.
    return descriptor;
}

bool EventAggregator::RemoveSubscriber(const std::shared_ptr<ISubscriptionToken>& token) {
    // A null token or one of another kind casts to null and gives false.
    auto* descriptor = dynamic_cast<const ISubscriberDescriptor*>(token.get());
    return descriptor && RemoveSubscriberInternal(*descriptor) != nullptr;
}

std::shared_ptr<ISubscriberDescriptor> EventAggregator::RemoveSubscriberInternal(
    const ISubscriberDescriptor& descriptor) {
    engine::Monitor::Scope lock(lock_);
    auto it = FindEqual(subscribers, descriptor);
    if (it == subscribers.end()) return nullptr;
    // Copied before the erase so the entry stays alive for the caller, who can then drop the last
    // reference outside the lock.
    std::shared_ptr<ISubscriberDescriptor> removed = *it;
    subscribers.erase(it);
    count_.store(static_cast<int>(subscribers.size()), std::memory_order_release);
    return removed;
}

void EventAggregator::RemoveSubscribers(const Descriptors& tokens) {
    // One lock covers the whole batch, so a publication sees either all of these subscriptions or
    // none of the removed ones. Tokens already gone are skipped: with 5 subscribers and 3 tokens,
    // one of them stale, 2 are erased and the count becomes 3.
    engine::Monitor::Scope lock(lock_);
    for (const auto& token : tokens) {
        auto it = FindEqual(subscribers, *token);
        if (it != subscribers.end()) subscribers.erase(it);
    }
    count_.store(static_cast<int>(subscribers.size()), std::memory_order_release);
}

engine::Task<> EventAggregator::Publish(const EventRoute& route, std::shared_ptr<void> evt) {
    if (!evt) return engine::Task<>::CompletedTask();
    Descriptors snapshot;
    {
        engine::Monitor::Scope lock(lock_);
        for (const auto& d : subscribers) {
            // The copied pointers keep subscribers alive through the publication, so one removed
            // meanwhile can still receive this event.
            if (d->Handles(route)) snapshot.push_back(d);
        }
    }
    // Handlers start after the lock is released: one that subscribes
    // through a scope, or waits for a thread that does, cannot deadlock
    // against a scope being disposed. They still run over the snapshot.
    std::vector<engine::Task<>> tasks;
    tasks.reserve(snapshot.size());
    for (const auto& d : snapshot) {
        engine::Task<> task = d->Publish(route, evt);
        // Invalid tasks mean no handler was started and are left out of the join: three matches
        // with one invalid task wait for two.
        if (task.valid()) tasks.push_back(std::move(task));
    }
    if (tasks.empty()) return engine::Task<>::CompletedTask();
    return engine::Task<>::WhenAll(tasks);
}

// [SECTION] Scope

int EventAggregator::Scope::SubscribersCount() const {
    engine::Monitor::Scope lock(lock_);
    // Counts this scope's own list; a subscription removed directly on the aggregator stays
    // counted here until the scope forgets it or is disposed.
    return static_cast<int>(tokens.size());
}

std::shared_ptr<ISubscriptionToken> EventAggregator::Scope::AddDescriptor(
    std::shared_ptr<ISubscriberDescriptor> descriptor) {
    std::shared_ptr<ISubscriptionToken> token = eventAggregator.AddDescriptor(descriptor);
    engine::Monitor::Scope lock(lock_);
    // Recorded even when the aggregator already had an equal subscription, so disposing this scope
    // removes that one as well.
    if (FindEqual(tokens, *descriptor) == tokens.end()) tokens.push_back(std::move(descriptor));
    return token;
}

void EventAggregator::Scope::Forget(const ISubscriberDescriptor& token) {
    engine::Monitor::Scope lock(lock_);
    auto it = FindEqual(tokens, token);
    if (it != tokens.end()) tokens.erase(it);
}

bool EventAggregator::Scope::RemoveSubscriber(const std::shared_ptr<ISubscriptionToken>& token) {
    bool removed = eventAggregator.RemoveSubscriber(token);
    // Forgotten whatever the aggregator answered, so a subscription it had already dropped does
    // not linger in this scope.
    if (auto* descriptor = dynamic_cast<const ISubscriberDescriptor*>(token.get())) Forget(*descriptor);
    return removed;
}

bool EventAggregator::Scope::RemoveDescriptor(const ISubscriberDescriptor& descriptor) {
    std::shared_ptr<ISubscriberDescriptor> removed = eventAggregator.RemoveSubscriberInternal(descriptor);
    if (!removed) return false;
    Forget(*removed);
    return true;
}

void EventAggregator::Scope::Dispose() {
    engine::Monitor::Scope lock(lock_);
    if (tokens.empty()) return;
    // Runs with the scope's lock held, so no addition can slip into `tokens` between the removal
    // and the clear. Aggregator code must not take a scope's lock while holding its own, or the
    // two could deadlock.
    eventAggregator.RemoveSubscribers(tokens);
    tokens.clear();
}

}  // namespace Modules::Trellis::Ioc
