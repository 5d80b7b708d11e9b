#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

// The menu's proposal slot. Only its free-chest press so far.
class GUIProposalControl : public engine::Component {
public:
    static engine::Event<>& OnFreeChestClicked();
};
