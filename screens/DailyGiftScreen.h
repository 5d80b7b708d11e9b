#pragma once
#include "platform/core/Event.h"

// The daily gift calendar. Only the claim event the gift manager listens to
// so far; the screen itself comes with the menu's screens.
class DailyGiftScreen {
public:
    // Today's gift was claimed (the screen grants the reward itself).
    static engine::Event<>& OnGiftClaimed();
};
