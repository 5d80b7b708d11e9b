#pragma once
#include "platform/core/Event.h"
#include "screens/GUIMovingMenuControl.h"

// The menu's proposal slot, the last of its bottom panel. Only its place in
// the panel and its free-chest press so far.
class GUIProposalControl : public GUIMovingMenuControl {
public:
    static engine::Event<>& OnFreeChestClicked();
};
