#pragma once
#include "platform/core/Event.h"
#include "progression/MenuScreenProposalType.h"
#include "screens/GUIScreen.h"

// The main menu. Only what the proposals use so far.
class MenuScreen : public GUIScreen {
public:
    // The proposal slot has shown a proposal.
    static engine::Event<MenuScreenProposalType>& OnProposalShow();
    // Takes the proposal control off its panel.
    void RemovePnl() {}
};
