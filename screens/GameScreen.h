#pragma once
#include "platform/core/Event.h"
#include "screens/GUIScreen.h"

// The run screen. Only its kick press so far.
class GameScreen : public GUIScreen {
public:
    static engine::Event<>& OnMainButtonClicked();
    static engine::Event<>& OnMainButtonReleased();

    void ShowDistanceBar(bool isShow);
};
