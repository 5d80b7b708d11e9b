#pragma once
#include "guikit/control/GUIControl.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "screens/GUIScreenType.h"

class AudioManager;

// A full-screen view: an animated control with a type key that locks GUI
// input in its own name while it animates, raises the static show and hide
// events and, when asked, lowers the game's sounds and music while shown.
class GUIScreen : public GUIControl {
public:
    static constexpr const char* ScreenTypeField = "screenType";

    GUIScreenType screenType = GUIScreenType::None;
    bool isAffectMusicAndSoundsVolume = true;

    template <class V>
    void Fields(V& v) {
        GUIControl::Fields(v);
        v("screenType", screenType);
        v("isAffectMusicAndSoundsVolume", isAffectMusicAndSoundsVolume);
    }

    static engine::Event<GUIScreen*>& OnShowStart();
    static engine::Event<GUIScreen*>& OnShow();
    static engine::Event<GUIScreen*>& OnHideStart();
    static engine::Event<GUIScreen*>& OnHide();

    GUIScreenType ScreenType() const { return screenType; }
    virtual float MutedSoundsVolume();

    using GUIControl::Hide;
    using GUIControl::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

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
