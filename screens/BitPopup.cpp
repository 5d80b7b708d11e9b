#include "screens/BitPopup.h"

#include "platform/core/StaticState.h"

engine::Event<>& BitPopup::OnBitReceived() {
    static engine::Event<> event;
    static engine::StaticReset reset{"BitPopup", [] { event.Clear(); }};
    return event;
}
