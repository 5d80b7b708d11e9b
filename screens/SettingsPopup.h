/*
 * Holds the settings popup and the two confirmation popups that lead from it to an account
 * deletion. The public references and names are handed to a visitor by Fields, while the private
 * members carry state that lasts for one showing or one request. Handlers are connected in
 * OnEnable and released in OnDisable, so the buttons respond only while the popup is enabled.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/ui/Text.h"
#include "screens/GUIPopup.h"

// The player's switches, restore of purchases, the chest odds and user id
// pages and the publisher's compliance entries.
class SettingsPopup : public GUIPopup {
public:
    // The switches and the restore button are lists, so one template can carry several copies of
    // each. The copies share a handler, and unset entries are skipped.
    std::vector<engine::Ref<engine::UIItem>> musicButtons;
    std::vector<engine::Ref<SpriteTextMesh>> musicLabels;
    std::vector<engine::Ref<engine::UIItem>> soundsButtons;
    std::vector<engine::Ref<SpriteTextMesh>> soundsLabels;
    std::vector<engine::Ref<engine::UIItem>> vibrationButtons;
    std::vector<engine::Ref<SpriteTextMesh>> vibrationLabels;
    // These get one of the two sprite names below on each Show, depending on whether the device
    // can vibrate.
    std::vector<engine::Ref<engine::SlicedSprite>> vibrationButtonsSlicedSprites;
    std::string vibrationButtonLockedSpriteName;
    std::string vibrationButtonUnlockedSpriteName;
    std::vector<engine::Ref<engine::UIItem>> restoreButtons;
    // The main layout of the popup. It is hidden while the chest odds or the user id page is open,
    // and the back buttons show it again.
    engine::Ref<engine::GameObject> gdprLayouter;
    engine::Ref<engine::GameObject> chestProbabilityObj;
    engine::Ref<engine::GameObject> uidObj;
    // Filled when the user id page opens; empty when there is no login or no id.
    engine::Ref<engine::UI::Text> uidTxt;
    engine::Ref<engine::UIItem> chestProbabilityButton;
    engine::Ref<engine::UIItem> uidButton;
    engine::Ref<engine::UIItem> chestBackButton;
    engine::Ref<engine::UIItem> uidBackButton;
    engine::Ref<engine::UIItem> privacyButton;
    engine::Ref<engine::UIItem> userButton;
    engine::Ref<engine::UIItem> childrenButton;
    engine::Ref<engine::UIItem> authorizationButton;
    engine::Ref<engine::UIItem> accountCancelButton;
    engine::Ref<engine::UIItem> personInfoButton;
    engine::Ref<engine::UIItem> thirdInfoButton;
    // Does the same as the regular close button.
    engine::Ref<engine::UIItem> gdprCloseButton;

    // Hands each field to the visitor under its name, the base class's fields first. A new public
    // reference has to be listed here as well, or the visitor will not see it.
    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("musicButtons", musicButtons);
        v("musicLabels", musicLabels);
        v("soundsButtons", soundsButtons);
        v("soundsLabels", soundsLabels);
        v("vibrationButtons", vibrationButtons);
        v("vibrationLabels", vibrationLabels);
        v("vibrationButtonsSlicedSprites", vibrationButtonsSlicedSprites);
        v("vibrationButtonLockedSpriteName", vibrationButtonLockedSpriteName);
        v("vibrationButtonUnlockedSpriteName", vibrationButtonUnlockedSpriteName);
        v("restoreButtons", restoreButtons);
        v("gdprLayouter", gdprLayouter);
        v("chestProbabilityObj", chestProbabilityObj);
        v("uidObj", uidObj);
        v("uidTxt", uidTxt);
        v("chestProbabilityButton", chestProbabilityButton);
        v("uidButton", uidButton);
        v("chestBackButton", chestBackButton);
        v("uidBackButton", uidBackButton);
        v("privacyButton", privacyButton);
        v("userButton", userButton);
        v("childrenButton", childrenButton);
        v("authorizationButton", authorizationButton);
        v("accountCancelButton", accountCancelButton);
        v("personInfoButton", personInfoButton);
        v("thirdInfoButton", thirdInfoButton);
        v("gdprCloseButton", gdprCloseButton);
    }

    using GUIPopup::Hide;
    using GUIPopup::Show;
    // Besides showing the popup, renews the labels and records the switches for the comparison in
    // Hide.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    // Reports the switches turned off since Show, then hides.
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void OnEnable() override;
    void OnDisable() override;

    // Rewrites the switch labels from the current state; each switch handler calls it after its
    // change.
    void RenewLabels();
    void HideChestObj();
    void HideUIDObj();

private:
    void MusicButton_OnClick();
    void SoundsButton_OnClick();
    void VibrationButton_OnClick();
    void RestoreButton_OnClick();
    void ChestProbabilityButton_OnClick();
    void UidButton_OnClick();
    void PrivacyButton_OnClick();
    void UserButton_OnClick();
    void ChildrenButton_OnClick();
    void PersonInfoButton_OnClick();
    void ThirdInfoButton_OnClick();
    void AuthorizationButton_OnClick();
    void AccountCancelButton_OnClick();
    // Forwards to the shared close path, so both buttons leave the popup in the same way.
    void GdprCloseButton_OnClick() { CloseButton_OnClick(); }
    void CustomGUI_OnDebugGUI();
    // Connects the handlers when true and disconnects the same ones when false. Calls must
    // alternate, or a handler could be added twice.
    void Wire(bool on);

    // State of the switches at the last Show, overwritten there before Hide reads it.
    bool isMusicEnabledOnShow = true;
    bool isSoundEnabledOnShow = true;
    bool isVibrationEnabledOnShow = true;
};

// The first of the two confirmations of an account deletion.
class FirstCheckAccountCancelPopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> btnOk;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("btnOk", btnOk);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Opens the second confirmation and sends nothing itself.
    void BtnOk_OnClick();
};

// Asks the publisher to delete the account; quits only when it succeeds.
class SecondCheckAccountCancelPopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> btnOk;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("btnOk", btnOk);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void BtnOk_OnClick();
    // True from the press until the publisher answers. It blocks a second request meanwhile.
    bool isRequestPending = false;
};
