#pragma once
#include "screens/GUIScreen.h"
#include "screens/IGUIScreenBackButton.h"
#include "screens/TweensControlInfo.h"

namespace engine {
class UIItem;
}

// The screen after a missed swing: its main button lets the bear whack the
// penguin while the level waits for it, a mini help shows during the first
// runs, and its back action returns to the menu and restarts the game.
class WhackAMoleScreen : public GUIScreen, public IGUIScreenBackButton {
public:
    engine::Ref<engine::UIItem> mainButton;
    TweensControlInfo miniHelpControlInfo;
    int maxMatchNumberWithMiniHelp = 9;

    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("mainButton", mainButton);
        v("miniHelpControlInfo", miniHelpControlInfo);
        v("maxMatchNumberWithMiniHelp", maxMatchNumberWithMiniHelp);
    }

    using GUIScreen::Hide;
    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void ApplyBackAction() override;

    void MainButton_OnClick();

    void OnEnable() override;
    void OnDisable() override;
};
