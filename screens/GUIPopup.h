#pragma once
#include "guikit/control/GUIControl.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "screens/GUIPopupType.h"

class AudioManager;

namespace engine {
class UIItem;
}

// A dialog: an animated control with a type key and an optional close
// button. It locks GUI input in its own name while it animates, plays its
// show sound, raises the static events and, when asked, lowers the game's
// sounds and music while shown.
class GUIPopup : public GUIControl {
public:
    static constexpr const char* PopupTypeField = "popupType";

    GUIPopupType popupType = GUIPopupType::None;
    engine::Ref<engine::UIItem> closeButton;
    bool isAffectMusicAndSoundsVolume = true;

    template <class V>
    void Fields(V& v) {
        GUIControl::Fields(v);
        v("popupType", popupType);
        v("closeButton", closeButton);
        v("isAffectMusicAndSoundsVolume", isAffectMusicAndSoundsVolume);
    }

    static engine::Event<GUIPopup*>& OnShowStart();
    static engine::Event<GUIPopup*>& OnShow();
    static engine::Event<GUIPopup*>& OnHide();

    GUIPopupType PopupType() const { return popupType; }

    using GUIControl::Hide;
    using GUIControl::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    virtual void CloseButton_OnClick();

    void AudioManager_OnMusicChanged(bool isEnabled);
    void AudioManager_OnSoundsChanged(bool isEnabled);

    // Subclasses call the base first when activated and last when deactivated.
    void OnEnable() override;
    void OnDisable() override;

protected:
    AudioManager* CachedAudioManager();

    engine::Ref<AudioManager> cachedAudioManager;
    float musicVolumeBeforeShow = 1.0f;
    float soundsVolumeBeforeShow = 1.0f;
};
