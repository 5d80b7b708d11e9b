#pragma once
#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "world/BackgroundType.h"

// The course's backgrounds. Only the location event so far.
class BackgroundManager : public SingletonBehaviour<BackgroundManager> {
public:
    // Raised whenever a location background has been created.
    static engine::Event<BackgroundType>& OnBackgroundChanged();
};
