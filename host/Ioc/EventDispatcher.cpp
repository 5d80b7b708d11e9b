/*
 * Owns the dispatcher's single aggregator, created on first use; the registered reset swaps in an
 * empty one, dropping all subscriptions.
 */
#include "host/Ioc/EventDispatcher.h"

#include "platform/core/StaticState.h"

namespace Modules::Trellis::Ioc {
namespace {

std::unique_ptr<EventAggregator>& Holder() {
    static std::unique_ptr<EventAggregator> aggregator = std::make_unique<EventAggregator>();
    return aggregator;
}

engine::StaticReset reset_{"EventDispatcher", [] { Holder() = std::make_unique<EventAggregator>(); }};

}  // namespace

// The reference is valid only until the next reset.
EventAggregator& EventDispatcher::Aggregator() { return *Holder(); }

}  // namespace Modules::Trellis::Ioc
