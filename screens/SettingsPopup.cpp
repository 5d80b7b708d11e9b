/*
 * Runs the settings popup: it toggles music, sounds and vibration, restores purchases, swaps its
 * inner pages and opens the publisher's documents. Wire connects the buttons in OnEnable and
 * disconnects them in OnDisable. Show records the state of the three switches and Hide compares
 * against it, so analytics hear only of a switch that went from on to off. Account deletion passes
 * through two further popups, the second of which sends the request. Answers that may arrive late
 * hold an engine::Ref to find out whether their popup still exists.
 */
#include "screens/SettingsPopup.h"

#include "flight/AudioManager.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "monetization/KXVibrationManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/input/UIItem.h"
#include "platform/math/Rect.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/ui/Text.h"
#include "progression/AnalyticsKeys.h"
#include "progression/AnalyticsType.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "screens/GUIPopupManager.h"
#include "screens/StoreOfferSupport.h"

ENGINE_REGISTER_COMPONENT(SettingsPopup);
ENGINE_REGISTER_COMPONENT(FirstCheckAccountCancelPopup);
ENGINE_REGISTER_COMPONENT(SecondCheckAccountCancelPopup);

namespace {

using Handler = engine::Action<>;

using storeoffer::WireAll;

// Adds or removes one handler depending on the flag. Buttons that a template leaves unset are
// skipped, so a layout need not have them all.
void WireOne(const engine::Ref<engine::UIItem>& button, const Handler& handler, bool on) {
    if (!button) return;
    if (on)
        button->OnClick.Add(handler);
    else
        button->OnClick.Remove(handler);
}

// Joins the translated name and the translated on or off word with a space, for example "Music"
// and "Off" into "Music Off".
std::string SwitchText(const char* nameKey, bool isOn) {
    return LocalisationManager::LocalizedStringOrSource(nameKey) + " " +
           LocalisationManager::LocalizedStringOrSource(isOn ? "ui.button.postfix.on" : "ui.button.postfix.off");
}

void SetAll(const std::vector<engine::Ref<SpriteTextMesh>>& labels, const std::string& text) {
    for (const auto& label : labels)
        if (label) label->SetText(text);
}

// Without a statistics manager vibration counts as off, and the label says so.
bool IsVibrationOn() {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    return statistics && statistics->IsVibrationAvailable();
}

QuelbySDKUtil* Publisher() { return QuelbySDKUtil::Instance(); }

}  // namespace

// [SECTION] Wiring

void SettingsPopup::Wire(bool on) {
    // Both directions share this one list, so a button added here is also disconnected again. A
    // handler wired elsewhere would need its own removal.
    WireAll(musicButtons, {this, &SettingsPopup::MusicButton_OnClick}, on);
    WireAll(soundsButtons, {this, &SettingsPopup::SoundsButton_OnClick}, on);
    WireAll(vibrationButtons, {this, &SettingsPopup::VibrationButton_OnClick}, on);
    WireAll(restoreButtons, {this, &SettingsPopup::RestoreButton_OnClick}, on);
    WireOne(chestProbabilityButton, {this, &SettingsPopup::ChestProbabilityButton_OnClick}, on);
    WireOne(uidButton, {this, &SettingsPopup::UidButton_OnClick}, on);
    WireOne(chestBackButton, {this, &SettingsPopup::HideChestObj}, on);
    WireOne(uidBackButton, {this, &SettingsPopup::HideUIDObj}, on);
    WireOne(privacyButton, {this, &SettingsPopup::PrivacyButton_OnClick}, on);
    WireOne(userButton, {this, &SettingsPopup::UserButton_OnClick}, on);
    WireOne(childrenButton, {this, &SettingsPopup::ChildrenButton_OnClick}, on);
    WireOne(authorizationButton, {this, &SettingsPopup::AuthorizationButton_OnClick}, on);
    WireOne(accountCancelButton, {this, &SettingsPopup::AccountCancelButton_OnClick}, on);
    WireOne(personInfoButton, {this, &SettingsPopup::PersonInfoButton_OnClick}, on);
    WireOne(thirdInfoButton, {this, &SettingsPopup::ThirdInfoButton_OnClick}, on);
    WireOne(gdprCloseButton, {this, &SettingsPopup::GdprCloseButton_OnClick}, on);
    // This event belongs to CustomGUI and not to a button of the popup, so it has no null check,
    // but it must be released in the same way.
    if (on)
        CustomGUI::OnDebugGUI() += {this, &SettingsPopup::CustomGUI_OnDebugGUI};
    else
        CustomGUI::OnDebugGUI() -= {this, &SettingsPopup::CustomGUI_OnDebugGUI};
}

void SettingsPopup::OnEnable() {
    GUIPopup::OnEnable();
    Wire(true);
}

void SettingsPopup::OnDisable() {
    // Undoes OnEnable in reverse order: the handlers go first, then the base class is disabled.
    Wire(false);
    GUIPopup::OnDisable();
}

// [SECTION] Show and hide

void SettingsPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // The labels are rebuilt on each showing because the switches or the language may have changed
    // since the last one.
    RenewLabels();
    AudioManager* audio = CachedAudioManager();
    // Hide compares against these three values. A missing audio manager counts as off, both here
    // and there, so it does not look like a change by itself.
    isMusicEnabledOnShow = audio && audio->IsMusicEnabled();
    isSoundEnabledOnShow = audio && audio->IsSoundsEnabled();
    isVibrationEnabledOnShow = IsVibrationOn();
    const bool canVibrate = KXVibrationManager::IsAnyVibrationAvailable();
    for (const auto& sprite : vibrationButtonsSlicedSprites) {
        // A device without vibration shows the locked picture, and the loop below disables the
        // buttons to match it.
        if (sprite) sprite->SetSprite(canVibrate ? vibrationButtonUnlockedSpriteName : vibrationButtonLockedSpriteName);
    }
    for (const auto& button : vibrationButtons)
        if (button) button->SetEnabled(canVibrate);
}

void SettingsPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    AudioManager* audio = CachedAudioManager();
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        const bool music = audio && audio->IsMusicEnabled();
        const bool sounds = audio && audio->IsSoundsEnabled();
        // True only when music was on at Show and is off now. Switching it off and on again while
        // the popup is open sends nothing, and neither does switching it on. Sounds and vibration
        // follow the same rule.
        if (music != isMusicEnabledOnShow && !music)
            statistics->SendSimpleEvent(AnalyticsKeys::MUSIC_OFF, AnalyticsType::DefaultGame);
        if (sounds != isSoundEnabledOnShow && !sounds)
            statistics->SendSimpleEvent(AnalyticsKeys::SOUNDS_OFF, AnalyticsType::DefaultGame);
        // Vibration is kept by the statistics manager and not by the audio manager, hence the
        // separate helper.
        const bool vibration = IsVibrationOn();
        if (vibration != isVibrationEnabledOnShow && !vibration)
            statistics->SendSimpleEvent(AnalyticsKeys::VIBRATION_OFF, AnalyticsType::DefaultGame);
    }
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void SettingsPopup::RenewLabels() {
    AudioManager* audio = CachedAudioManager();
    // Every label of a switch gets the same text, read from the managers and not from a copy in
    // the popup, so the labels cannot drift from the real state.
    SetAll(musicLabels, SwitchText("ui.button.music", audio && audio->IsMusicEnabled()));
    SetAll(soundsLabels, SwitchText("ui.button.sounds", audio && audio->IsSoundsEnabled()));
    SetAll(vibrationLabels, SwitchText("ui.button.vibration", IsVibrationOn()));
}

// [SECTION] Switches

void SettingsPopup::MusicButton_OnClick() {
    // Without an audio manager the press changes nothing, and the labels are simply written again.
    if (AudioManager* audio = CachedAudioManager()) {
        if (audio->IsMusicEnabled())
            audio->DisableMusic();
        else
            audio->EnableMusic();
    }
    RenewLabels();
}

void SettingsPopup::SoundsButton_OnClick() {
    if (AudioManager* audio = CachedAudioManager()) {
        if (audio->IsSoundsEnabled())
            audio->DisableSounds();
        else
            audio->EnableSounds();
    }
    RenewLabels();
}

void SettingsPopup::VibrationButton_OnClick() {
    // Flips the stored setting. The labels are renewed afterwards because they read that setting
    // back.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetIsVibrationAvailable(!statistics->IsVibrationAvailable());
    RenewLabels();
}

// The result popup tells a failed restore apart from a finished one.
void SettingsPopup::RestoreButton_OnClick() {
    // Checked before the lock below, so an offline press has no loading state to undo.
    if (!storeoffer::IsOnline()) {
        storeoffer::ShowNoInternet(false);
        return;
    }
    ShopManager* shop = ShopManager::InstanceIfExist();
    // The lock is taken before the request and released in the callback. Each way out from here on
    // must therefore run that callback, or the popup would stay locked.
    storeoffer::PurchaseFlow::LockWithLoading(this);
    const engine::Ref<SettingsPopup> self(this);
    const auto finished = [self](bool succeeded) {
        SettingsPopup* popup = self.get();
        // The popup may be gone by the time the shop answers. Only the unlocking needs it; the
        // result popup is shown either way.
        if (popup) storeoffer::PurchaseFlow::UnlockAndHideLoading(popup);
        if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist()) {
            popups->ShowPopup(succeeded ? GUIPopupType::RestorePurchases : GUIPopupType::ErrorMessage, nullptr, true,
                              false, false);
        }
    };
    // A missing shop is reported as a failed restore through the same callback, which also
    // releases the lock.
    if (!shop) return finished(false);
    shop->RestorePurchases(finished);
}

// [SECTION] Pages

void SettingsPopup::ChestProbabilityButton_OnClick() {
    // The main layout and a page take turns: opening a page hides the layout, and the page's back
    // button shows it again. Each object is checked on its own, so a missing one does not stop the
    // other from switching.
    if (gdprLayouter) gdprLayouter->SetActive(false);
    if (chestProbabilityObj) chestProbabilityObj->SetActive(true);
}

void SettingsPopup::UidButton_OnClick() {
    if (gdprLayouter) gdprLayouter->SetActive(false);
    if (uidObj) uidObj->SetActive(true);
    const QuelbySDKInit* login = QuelbySDKInit::Instance();
    // The id is read on each opening, so a login that finished in the meantime is picked up.
    // Without a login or an id the text is cleared.
    if (uidTxt) uidTxt->SetText(login && login->Open_id ? *login->Open_id : std::string());
}

void SettingsPopup::HideChestObj() {
    if (gdprLayouter) gdprLayouter->SetActive(true);
    if (chestProbabilityObj) chestProbabilityObj->SetActive(false);
}

void SettingsPopup::HideUIDObj() {
    // Counterpart of UidButton_OnClick. The id text is left alone, since the next opening writes
    // it anew.
    if (gdprLayouter) gdprLayouter->SetActive(true);
    if (uidObj) uidObj->SetActive(false);
}

// The string tells the publisher's plugin which document to open; the five document buttons differ
// in nothing else.
void SettingsPopup::PrivacyButton_OnClick() { Publisher()->ShowPrivacyAgreement("privacy_policy"); }
void SettingsPopup::UserButton_OnClick() { Publisher()->ShowPrivacyAgreement("eula"); }
void SettingsPopup::ChildrenButton_OnClick() { Publisher()->ShowPrivacyAgreement("children_privacy"); }
void SettingsPopup::PersonInfoButton_OnClick() { Publisher()->ShowPrivacyAgreement("app_information"); }
void SettingsPopup::ThirdInfoButton_OnClick() { Publisher()->ShowPrivacyAgreement("third_information"); }
void SettingsPopup::AuthorizationButton_OnClick() { Publisher()->OpenSetPermissionsManagement(); }

void SettingsPopup::AccountCancelButton_OnClick() {
    // Opens only the first confirmation. No request is sent until the second one is accepted.
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::FirstCheckAccountCancel, nullptr, true, true, false);
}

// Only development builds draw the overlay.
void SettingsPopup::CustomGUI_OnDebugGUI() {
    // Half the screen size in each direction, for example 960 and 540 on a 1920 by 1080 screen.
    const float x = static_cast<float>(engine::Screen::width()) / 2.0f;
    const float y = static_cast<float>(engine::Screen::height()) / 2.0f;
    // The button is drawn and tested in the same call, so the deletion runs in the pass in which
    // the press is reported.
    if (engine::GUI::Button(engine::Rect(x, y, 100.0f, 100.0f), "Reset Prefs")) CustomPrefs::DeleteAll();
}

// [SECTION] Account deletion

void FirstCheckAccountCancelPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (btnOk) btnOk->OnClick += {this, &FirstCheckAccountCancelPopup::BtnOk_OnClick};
}

void FirstCheckAccountCancelPopup::OnDisable() {
    if (btnOk) btnOk->OnClick -= {this, &FirstCheckAccountCancelPopup::BtnOk_OnClick};
    GUIPopup::OnDisable();
}

void FirstCheckAccountCancelPopup::BtnOk_OnClick() {
    // Moves on to the second confirmation without contacting the publisher.
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::SecondCheckAccountCancel, nullptr, true, true, false);
}

void SecondCheckAccountCancelPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (btnOk) btnOk->OnClick += {this, &SecondCheckAccountCancelPopup::BtnOk_OnClick};
}

void SecondCheckAccountCancelPopup::OnDisable() {
    if (btnOk) btnOk->OnClick -= {this, &SecondCheckAccountCancelPopup::BtnOk_OnClick};
    GUIPopup::OnDisable();
}

void SecondCheckAccountCancelPopup::BtnOk_OnClick() {
    // Further presses are ignored while a request is open, so the publisher is not asked twice.
    if (isRequestPending) return;
    // Set before the call: if the answer came back at once, setting it afterwards would leave the
    // popup blocked for good.
    isRequestPending = true;
    const engine::Ref<SecondCheckAccountCancelPopup> self(this);
    QuelbySDKUtil::Instance()->CancelAccountData([self](bool succeeded) {
        // Cleared on success and on failure, so after a refusal the player can press again.
        if (SecondCheckAccountCancelPopup* popup = self.get()) popup->isRequestPending = false;
        // Outside the popup check, because a deleted account ends the application even if the
        // popup has gone by then.
        if (succeeded) engine::Application::Quit();
    });
}
