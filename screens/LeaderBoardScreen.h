#pragma once
#include "platform/core/Event.h"

// The results screen. Only its tap event so far.
class LeaderBoardScreen {
public:
    // The player has passed the cross button (and the story and end-game popups when due).
    static engine::Event<>& OnTapButtonCicked();
};
