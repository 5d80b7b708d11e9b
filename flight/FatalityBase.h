#pragma once
#include "flight/FatalityType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

// Base of the finishing scenes played around the penguin after a run.
class FatalityBase : public engine::Component {
public:
    static engine::Event<FatalityType>& OnFatalityStarted();
    static engine::Event<FatalityType>& OnFatalityEnded();
};
