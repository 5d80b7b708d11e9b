#include "monetization/KXVibrationManager.h"

#include <optional>

#include "platform/core/StaticState.h"

bool KXVibrationManager::IsAnyVibrationAvailable() {
    static std::optional<bool> cached;
    static engine::StaticReset reset{"KXVibrationManager", [] { cached.reset(); }};
    if (!cached) cached = true;
    return *cached;
}
