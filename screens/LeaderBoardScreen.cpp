#include "screens/LeaderBoardScreen.h"

#include "platform/core/StaticState.h"

engine::Event<>& LeaderBoardScreen::OnTapButtonCicked() {
    static engine::Event<> event;
    static engine::StaticReset reset{"LeaderBoardScreen", [] { event.Clear(); }};
    return event;
}
