#include "screens/GUIProposalControl.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUIProposalControl);

engine::Event<>& GUIProposalControl::OnFreeChestClicked() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GUIProposalControl", [] { e.Clear(); }};
    return e;
}
