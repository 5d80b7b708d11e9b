/*
 * Declares the pause popup's scene references, its button handlers and the small state it keeps
 * between being shown and being hidden. The visitor passed to Fields reaches the references by
 * name, and the buttons reach the handlers through subscriptions that last from OnEnable to
 * OnDisable.
 */
#pragma once
#include <string>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/BaseSprite.h"
#include "screens/GUIPopup.h"

class StatisticsManager;

// Pauses the run while open: switches for music, sounds and vibration, a
// way back to the menu that abandons the run, and its close button that
// resumes it.
class PausePopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> menuButton;
    engine::Ref<engine::UIItem> musicButton;
    engine::Ref<engine::UIItem> soundsButton;
    engine::Ref<engine::UIItem> vibrationButton;
    engine::Ref<SpriteTextMesh> musicLabel;
    engine::Ref<SpriteTextMesh> soundsLabel;
    engine::Ref<SpriteTextMesh> vibrationLabel;
    engine::Ref<engine::BaseSprite> vibrationButtonSprite;
    // Show picks between these two names by whether vibration is available; an empty name leaves
    // the sprite as it is.
    std::string vibrationButtonLockedSpriteName;
    std::string vibrationButtonUnlockedSpriteName;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("menuButton", menuButton);
        v("musicButton", musicButton);
        v("soundsButton", soundsButton);
        v("vibrationButton", vibrationButton);
        v("musicLabel", musicLabel);
        v("soundsLabel", soundsLabel);
        v("vibrationLabel", vibrationLabel);
        v("vibrationButtonSprite", vibrationButtonSprite);
        v("vibrationButtonLockedSpriteName", vibrationButtonLockedSpriteName);
        v("vibrationButtonUnlockedSpriteName", vibrationButtonUnlockedSpriteName);
    }

    // Key text, a blank, then the state's text.
    static std::string SwitchLabel(const char* key, bool isOn);

    using GUIPopup::Hide;
    using GUIPopup::Show;
    // These overrides would hide the base class's other Show and Hide overloads; the using lines
    // above keep them callable, and MenuButton_OnClick calls Hide with one argument.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;

    void MenuButton_OnClick();
    void MusicButton_OnClick();
    void SoundsButton_OnClick();
    void VibrationButton_OnClick();

    void OnEnable() override;
    void OnDisable() override;

private:
    void RenewLabels();
    StatisticsManager* CachedStatisticsManager();

    engine::Ref<StatisticsManager> cachedStatisticsManager;
    // Switch states at the last Show. Hide reports those that were on then and are off by now.
    bool isMusicEnabledOnShow = false;
    bool isSoundEnabledOnShow = false;
    bool isVibrationEnabledOnShow = false;
};
