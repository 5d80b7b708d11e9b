/*
 * Keeps lifecycle handlers in an ordered list and walks it in either direction, calling an action
 * on each. While isInProgress is set, Add and Remove only queue their descriptor, and EndEnumerate
 * applies the queues; otherwise changes take effect at once. Sorting waits for the start of a walk
 * and is skipped when isSorted still holds.
 */
#include "host/AppHost/AppLifecycleDispatcher.h"

#include <algorithm>

namespace Modules::Trellis {

// The higher layer compares as smaller and so sorts to the front: layer 100 comes before layer 0,
// and within one layer order -5 comes before order 3. For equal pairs the result is 0, and
// std::sort promises no particular order among them.
int AppLifecycleHandlerDescriptorComparer::Compare(const IAppLifecycleHandlerDescriptor& x,
                                                   const IAppLifecycleHandlerDescriptor& y) {
    const auto xl = static_cast<std::int32_t>(x.Layer());
    const auto yl = static_cast<std::int32_t>(y.Layer());
    if (xl != yl) return xl > yl ? -1 : 1;
    if (x.Order() != y.Order()) return x.Order() < y.Order() ? -1 : 1;
    return 0;
}

void AppLifecycleDispatcher::Add(AppLifecycleHandlerDescriptorPtr descriptor) {
    // Descriptors without a handler stop here, so the walks can dereference Handler() without a
    // test.
    if (!descriptor || !descriptor->Handler()) return;
    if (isInProgress) {
        if (!descriptorsToAdd) descriptorsToAdd = std::make_unique<std::vector<AppLifecycleHandlerDescriptorPtr>>();
        descriptorsToAdd->push_back(std::move(descriptor));
        return;
    }
    AddNow(std::move(descriptor));
}

void AppLifecycleDispatcher::AddNow(AppLifecycleHandlerDescriptorPtr descriptor) {
    // Tested here and not in Add, so when two descriptors for one handler are queued in the same
    // walk, the second is dropped as the queue is applied.
    if (Contains(descriptor->Handler())) return;
    descriptors.push_back(std::move(descriptor));
    isSorted = false;
}

void AppLifecycleDispatcher::Remove(const AppLifecycleHandlerDescriptorPtr& descriptor) {
    if (!descriptor) return;
    if (isInProgress) {
        if (!descriptorsToRemove) {
            descriptorsToRemove = std::make_unique<std::vector<AppLifecycleHandlerDescriptorPtr>>();
        }
        descriptorsToRemove->push_back(descriptor);
        return;
    }
    RemoveNow(descriptor);
}

void AppLifecycleDispatcher::RemoveNow(const AppLifecycleHandlerDescriptorPtr& descriptor) {
    // Matches the descriptor object itself; a different descriptor for the same handler removes
    // nothing.
    auto it = std::find(descriptors.begin(), descriptors.end(), descriptor);
    if (it == descriptors.end()) return;
    descriptors.erase(it);
    isSorted = false;
}

void AppLifecycleDispatcher::Remove(const std::shared_ptr<IAppLifecycleHandler>& handler) {
    AppLifecycleHandlerDescriptorPtr descriptor;
    if (TryGetDescriptor(handler, descriptor)) Remove(descriptor);
}

bool AppLifecycleDispatcher::Contains(const AppLifecycleHandlerDescriptorPtr& descriptor) const {
    return descriptor && std::find(descriptors.begin(), descriptors.end(), descriptor) != descriptors.end();
}

bool AppLifecycleDispatcher::Contains(const std::shared_ptr<IAppLifecycleHandler>& handler) const {
    AppLifecycleHandlerDescriptorPtr unused;
    return TryGetDescriptor(handler, unused);
}

bool AppLifecycleDispatcher::TryGetDescriptor(const std::shared_ptr<IAppLifecycleHandler>& handler,
                                              AppLifecycleHandlerDescriptorPtr& descriptor) const {
    for (const auto& d : descriptors) {
        if (d->Handler() == handler) {
            descriptor = d;
            return true;
        }
    }
    descriptor = nullptr;
    return false;
}

void AppLifecycleDispatcher::BeginEnumerate() {
    isInProgress = true;
    if (!isSorted) {
        std::sort(descriptors.begin(), descriptors.end(), AppLifecycleHandlerDescriptorComparer());
        isSorted = true;
    }
}

void AppLifecycleDispatcher::EndEnumerate() {
    // Removals go first, so a registered handler that is removed and added again during a walk
    // stays registered. In the other order the addition would be dropped as a duplicate and the
    // old entry then removed.
    if (descriptorsToRemove) {
        // Moving the queue out leaves the member null, which marks it as empty for the next walk.
        auto removals = std::move(descriptorsToRemove);
        for (const auto& d : *removals) RemoveNow(d);
    }
    if (descriptorsToAdd) {
        auto additions = std::move(descriptorsToAdd);
        for (auto& d : *additions) AddNow(std::move(d));
    }
    isInProgress = false;
}

void AppLifecycleDispatcher::EnumerateForward(const HandlerAction& action) {
    if (!action) return;
    BeginEnumerate();
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        auto handler = descriptors[i]->Handler();  // held: the action may remove it
        action(*handler);
    }
    EndEnumerate();
}

void AppLifecycleDispatcher::EnumerateBackward(const HandlerAction& action) {
    if (!action) return;
    BeginEnumerate();
    // The test reads i before lowering it: three descriptors give 2, 1, 0 in the body, and an
    // empty list never enters it.
    for (std::size_t i = descriptors.size(); i-- > 0;) {
        // A nested walk may have applied removals meanwhile.
        if (i >= descriptors.size()) continue;
        auto handler = descriptors[i]->Handler();
        action(*handler);
    }
    EndEnumerate();
}

void AppLifecycleDispatcher::EnumerateBackwardSafely(const HandlerAction& action,
                                                     std::vector<std::exception_ptr>& errors) {
    if (!action) return;
    BeginEnumerate();
    for (std::size_t i = descriptors.size(); i-- > 0;) {
        // A nested walk may have applied removals meanwhile.
        if (i >= descriptors.size()) continue;
        auto handler = descriptors[i]->Handler();
        // The try covers a single handler, so one failure neither skips the handlers after it nor
        // keeps EndEnumerate from running.
        try {
            action(*handler);
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    }
    EndEnumerate();
}

namespace AppLifecycleDispatcherExtensions {

AppLifecycleHandlerDescriptorPtr Add(IAppLifecycleDispatcher& dispatcher, std::shared_ptr<IAppLifecycleHandler> handler,
                                     AppHostLayer layer, int order) {
    auto descriptor = std::make_shared<AppLifecycleHandlerDescriptor>(std::move(handler), layer, order);
    dispatcher.Add(descriptor);
    return descriptor;
}

// A plain int as third argument selects this overload, since a scoped enum such as AppHostLayer
// takes no implicit conversion from int.
AppLifecycleHandlerDescriptorPtr Add(IAppLifecycleDispatcher& dispatcher, std::shared_ptr<IAppLifecycleHandler> handler,
                                     int order) {
    return Add(dispatcher, std::move(handler), AppHostLayer::Application, order);
}

}  // namespace AppLifecycleDispatcherExtensions

}  // namespace Modules::Trellis
