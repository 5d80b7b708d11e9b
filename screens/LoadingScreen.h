#pragma once
#include "screens/GUIScreen.h"

// The screen in front of everything while a store purchase or restore runs;
// GUI input stays locked in its name from its show until its hide.
class LoadingScreen : public GUIScreen {
public:
    using GUIScreen::Hide;
    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    // Lets go of its lock before the hide animation starts.
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

private:
    bool isHiding = false;
};
