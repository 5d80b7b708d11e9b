/*
 * Holds the game paused while the popup is shown and lets the player flip music, sounds and
 * vibration or leave for the menu. Show takes a snapshot of the three switches, the button
 * handlers change the managers' settings and redraw the labels, and Hide compares the settings
 * with the snapshot to report what was turned off. The managers may be absent, in which case the
 * switches read as off.
 */
#include "screens/PausePopup.h"

#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "guikit/LocalisationManager.h"
#include "monetization/KXVibrationManager.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsType.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(PausePopup);

namespace {

bool IsMusicOn() {
    AudioManager* audio = AudioManager::InstanceIfExist();
    return audio && audio->IsMusicEnabled();
}

bool IsSoundsOn() {
    AudioManager* audio = AudioManager::InstanceIfExist();
    return audio && audio->IsSoundsEnabled();
}

}  // namespace

// The lookup is repeated while the cached reference is empty, so a manager that appears after the
// first call is still found. The result can be null.
StatisticsManager* PausePopup::CachedStatisticsManager() {
    if (!cachedStatisticsManager) cachedStatisticsManager = StatisticsManager::InstanceIfExist();
    return cachedStatisticsManager.get();
}

std::string PausePopup::SwitchLabel(const char* key, bool isOn) {
    return LocalisationManager::LocalizedStringOrSource(key) + " " +
           LocalisationManager::LocalizedStringOrSource(isOn ? "ui.button.postfix.on" : "ui.button.postfix.off");
}

void PausePopup::OnEnable() {
    GUIPopup::OnEnable();
    if (menuButton) menuButton->OnClick.Add({this, &PausePopup::MenuButton_OnClick});
    if (musicButton) musicButton->OnClick.Add({this, &PausePopup::MusicButton_OnClick});
    if (soundsButton) soundsButton->OnClick.Add({this, &PausePopup::SoundsButton_OnClick});
    if (vibrationButton) vibrationButton->OnClick.Add({this, &PausePopup::VibrationButton_OnClick});
}

// Removes the same object and method pairs that OnEnable added. A pair left behind could run twice
// after the next enable, and a switch flipped twice ends where it began.
void PausePopup::OnDisable() {
    if (menuButton) menuButton->OnClick.Remove({this, &PausePopup::MenuButton_OnClick});
    if (musicButton) musicButton->OnClick.Remove({this, &PausePopup::MusicButton_OnClick});
    if (soundsButton) soundsButton->OnClick.Remove({this, &PausePopup::SoundsButton_OnClick});
    if (vibrationButton) vibrationButton->OnClick.Remove({this, &PausePopup::VibrationButton_OnClick});
    GUIPopup::OnDisable();
}

void PausePopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // The popup itself is the pause's sender, so the close button and the menu path have to
    // release the pause with this same address.
    if (GameManager* game = GameManager::InstanceIfExist()) game->PauseGame(true, this);
    RenewLabels();
    StatisticsManager* statistics = CachedStatisticsManager();
    // The baseline for Hide, taken before the player can press a switch in this showing.
    isMusicEnabledOnShow = IsMusicOn();
    isSoundEnabledOnShow = IsSoundsOn();
    isVibrationEnabledOnShow = statistics && statistics->IsVibrationAvailable();
    // Availability is asked apart from the player's own setting: without it the button is locked
    // and disabled, while the label still shows the stored setting.
    const bool canVibrate = KXVibrationManager::IsAnyVibrationAvailable();
    if (vibrationButtonSprite) {
        const std::string& name = canVibrate ? vibrationButtonUnlockedSpriteName : vibrationButtonLockedSpriteName;
        if (!name.empty()) vibrationButtonSprite->SetSprite(name);
    }
    if (vibrationButton) vibrationButton->SetEnabled(canVibrate);
}

void PausePopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    StatisticsManager* statistics = CachedStatisticsManager();
    if (statistics) {
        const bool isVibrationOn = statistics->IsVibrationAvailable();
        // An event goes out just for a change from on to off. Music on at Show and off now sends
        // music_off; turned off and on again, or off from the start, it sends nothing.
        if (isMusicEnabledOnShow && !IsMusicOn()) statistics->SendSimpleEvent("music_off", AnalyticsType::DefaultGame);
        if (isSoundEnabledOnShow && !IsSoundsOn()) statistics->SendSimpleEvent("sound_off", AnalyticsType::DefaultGame);
        if (isVibrationEnabledOnShow && !isVibrationOn) {
            statistics->SendSimpleEvent("taptick_off", AnalyticsType::DefaultGame);
        }
    }
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void PausePopup::CloseButton_OnClick() {
    if (GameManager* game = GameManager::InstanceIfExist()) game->PauseGame(false, this);
    GUIPopup::CloseButton_OnClick();
}

void PausePopup::MenuButton_OnClick() {
    // The popup is gone when the menu has shown: its address only names the
    // pause sender to release, it is never read through.
    engine::Component* pauseSender = this;
    // The steps are chained: the popup hides, the menu replaces the current screen, and then the
    // chest flag is cleared, the pause released and the game restarted. The managers are looked up
    // afresh inside, because the cached reference belongs to a popup that may be gone by then.
    Hide([pauseSender](GUIControl*) {
        GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
        auto onMenuShown = [pauseSender](GUIControl*) {
            if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
                statistics->SetIsGameChestGot(false);
            if (GameManager* game = GameManager::InstanceIfExist()) {
                // Released before the restart, so that the new run does not begin under this
                // popup's pause.
                game->PauseGame(false, pauseSender);
                game->RestartGame();
            }
        };
        if (screens) {
            screens->HideCurrentAndShow(GUIScreenType::Menu, onMenuShown, true, true, false);
        } else {
            // Without a screen manager the same steps run at once, so the pause is still released.
            onMenuShown(nullptr);
        }
    });
}

void PausePopup::MusicButton_OnClick() {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) {
        if (audio->IsMusicEnabled()) {
            audio->DisableMusic();
        } else {
            audio->EnableMusic();
        }
    }
    RenewLabels();
}

void PausePopup::SoundsButton_OnClick() {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) {
        if (audio->IsSoundsEnabled()) {
            audio->DisableSounds();
        } else {
            audio->EnableSounds();
        }
    }
    RenewLabels();
}

void PausePopup::VibrationButton_OnClick() {
    if (StatisticsManager* statistics = CachedStatisticsManager()) {
        statistics->SetIsVibrationAvailable(!statistics->IsVibrationAvailable());
    }
    RenewLabels();
}

void PausePopup::RenewLabels() {
    StatisticsManager* statistics = CachedStatisticsManager();
    if (musicLabel) musicLabel->SetText(SwitchLabel("ui.button.music", IsMusicOn()));
    if (soundsLabel) soundsLabel->SetText(SwitchLabel("ui.button.sounds", IsSoundsOn()));
    if (vibrationLabel) {
        vibrationLabel->SetText(SwitchLabel("ui.button.vibration", statistics && statistics->IsVibrationAvailable()));
    }
}
