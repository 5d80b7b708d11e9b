#include "screens/DailyGiftScreen.h"

#include "platform/core/StaticState.h"

engine::Event<>& DailyGiftScreen::OnGiftClaimed() {
    static engine::Event<> event;
    static engine::StaticReset reset{"DailyGiftScreen", [] { event = engine::Event<>{}; }};
    return event;
}
