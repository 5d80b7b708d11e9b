#include "screens/GameScreen.h"

#include "platform/core/StaticState.h"

engine::Event<>& GameScreen::OnMainButtonClicked() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GameScreen", [] { e.Clear(); }};
    return e;
}

engine::Event<>& GameScreen::OnMainButtonReleased() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GameScreen.released", [] { e.Clear(); }};
    return e;
}

void GameScreen::ShowDistanceBar(bool) {}
