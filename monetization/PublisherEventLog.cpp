/*
 * Forwards an untyped event to the one sink currently installed, held in a function-local static
 * that SetSink replaces and the static reset empties.
 */
#include "monetization/PublisherEventLog.h"

#include "platform/core/StaticState.h"

namespace Modules::Analytics {
namespace {
std::shared_ptr<PublisherEventLog::Sink>& CurrentSink() {
    static std::shared_ptr<PublisherEventLog::Sink> sink;
    return sink;
}
engine::StaticReset reset_{"PublisherEventLog", [] { CurrentSink().reset(); }};
}  // namespace

void PublisherEventLog::SetSink(std::shared_ptr<Sink> sink) { CurrentSink() = std::move(sink); }

void PublisherEventLog::Send(const std::string& eventName, const EventParameters& parameters) {
    if (const auto& sink = CurrentSink()) sink->QYSendEvent(eventName, parameters);
}

}  // namespace Modules::Analytics
