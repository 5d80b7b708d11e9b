#include "world/BackgroundManager.h"

#include "platform/core/StaticState.h"

engine::Event<BackgroundType>& BackgroundManager::OnBackgroundChanged() {
    static engine::Event<BackgroundType> event;
    static engine::StaticReset reset{"BackgroundManager", [] { event.Clear(); }};
    return event;
}
