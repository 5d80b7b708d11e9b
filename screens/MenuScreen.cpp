#include "screens/MenuScreen.h"

#include "platform/core/StaticState.h"

engine::Event<MenuScreenProposalType>& MenuScreen::OnProposalShow() {
    static engine::Event<MenuScreenProposalType> e;
    static engine::StaticReset reset{"MenuScreen", [] { e.Clear(); }};
    return e;
}
