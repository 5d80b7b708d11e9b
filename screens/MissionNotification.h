#pragma once
#include "platform/core/Component.h"

// The run screen's toast for a reached daily mission. Only what the run
// screen calls so far.
class MissionNotification : public engine::Component {
public:
    void Initialize(bool isImmediately) { (void)isImmediately; }
};
