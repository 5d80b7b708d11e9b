// The game's untyped analytics events leave through the publisher's event
// log: each engine gets a sink that hands them to QuelbySDKEvent.
#include "monetization/PublisherEventLog.h"
#include "platform/core/Engine.h"
#include "publisher/plugin/QuelbySDKEvent.h"

namespace {

class QuelbySDKEventSink : public Modules::Analytics::PublisherEventLog::Sink {
public:
    void QYSendEvent(const std::string& eventName, const Modules::Analytics::EventParameters& parameters) override {
        QuelbySDKEvent::Parameters texts;
        texts.reserve(parameters.size());
        // A missing value travels as the empty text, as null Java texts do.
        for (const auto& [key, value] : parameters) texts.emplace_back(key, value.value_or(std::string()));
        if (QuelbySDKEvent* events = QuelbyMoveBehaviourSingleton<QuelbySDKEvent>::Instance())
            events->QYSendEvent(eventName, texts);
    }
};

// Installed for every engine, so the route survives the static resets that
// clear the sink between runs and tests.
[[maybe_unused]] const bool installed_ = [] {
    engine::Engine::AddCreationHook([](engine::Engine&) {
        Modules::Analytics::PublisherEventLog::SetSink(std::make_shared<QuelbySDKEventSink>());
    });
    return true;
}();

}  // namespace
