#pragma once
#include <memory>
#include <string>

#include "framework/IEventLogger.h"

namespace Modules::Analytics {

// Where untyped analytics events leave the game: the publisher's cloud log.
// The publisher bridge installs its event sender here for every engine
// (monetization/PublisherAnalyticsRoute.cpp); without one, untyped
// events are dropped.
class PublisherEventLog {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void QYSendEvent(const std::string& eventName, const EventParameters& parameters) = 0;
    };

    static void SetSink(std::shared_ptr<Sink> sink);
    // The one call site of the route.
    static void Send(const std::string& eventName, const EventParameters& parameters);
};

}  // namespace Modules::Analytics
