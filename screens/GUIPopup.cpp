/*
 * Runs a popup's show and hide on top of GUIControl, adding an input lock, a show sound, static
 * events and lowered volumes. Show locks input under the popup's own key, saves the two category
 * volumes and lowers them; Hide puts the saved ones back. In both, the finish callback frees
 * input, then runs the caller's callback, then raises the event. The sound switch handlers,
 * attached while the popup is enabled, rewrite the saved volumes so that Hide respects a switch
 * changed in between.
 */
#include "screens/GUIPopup.h"

#include <algorithm>

#include "audio/AudioKeys.h"
#include "flight/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(GUIPopup);

namespace {

struct Statics {
    engine::Event<GUIPopup*> onShowStart;
    engine::Event<GUIPopup*> onShow;
    engine::Event<GUIPopup*> onHide;
};
// Built on first use. The reset assigns a fresh Statics, which drops the subscribers but keeps the
// object, so references handed out earlier stay valid.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"GUIPopup", [] { s = Statics{}; }};
    return s;
}

// See GUIScreen: one round of events, lock and saved volumes per show.
bool UnderInactiveParent(const engine::Component* c) {
    const engine::Transform* parent = c->transform()->parent();
    return parent && !parent->gameObject()->activeInHierarchy();
}

}  // namespace

engine::Event<GUIPopup*>& GUIPopup::OnShowStart() { return statics().onShowStart; }
engine::Event<GUIPopup*>& GUIPopup::OnShow() { return statics().onShow; }
engine::Event<GUIPopup*>& GUIPopup::OnHide() { return statics().onHide; }

AudioManager* GUIPopup::CachedAudioManager() {
    if (!cachedAudioManager) cachedAudioManager = AudioManager::Instance();
    return cachedAudioManager.get();
}

// [SECTION] Show and hide

void GUIPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // An animated show under an inactive parent becomes an immediate one. The return comes before
    // the lock, so only the inner call runs InputDisable and its single matching InputEnable.
    if (!isImmediately && UnderInactiveParent(this)) {
        Show(onFinished, true, delay, callInvokes);
        return;
    }
    OnShowStart().Invoke(this);
    GUIManager::InputDisable(this);
    AudioManager* audio = CachedAudioManager();
    if (audio) audio->PlayAudioWithKey(AudioKeys::UI::POPUP_SHOWED);
    if (audio && isAffectMusicAndSoundsVolume) {
        soundsVolumeBeforeShow = audio->CurrentCategoryVolume(AudioKeys::Category::INGAME);
        musicVolumeBeforeShow = audio->CurrentCategoryVolume(AudioKeys::Category::MUSIC);
        // Taking the minimum lets a popup lower the volume but never raise it: with a muted level
        // of 0.3, a saved 1.0 drops to 0.3, while a saved 0.1 stays at 0.1.
        audio->SetVolumeForCategory(AudioKeys::Category::INGAME,
                                    std::min(soundsVolumeBeforeShow, audio->MutedSoundsVolume()));
        audio->SetVolumeForCategory(AudioKeys::Category::MUSIC,
                                    std::min(musicVolumeBeforeShow, audio->MutedMusicVolume()));
    }
    // The closure keeps its own copy, because the caller's object behind the reference may be gone
    // by the time an animated show ends.
    const Callback callback = onFinished;
    GUIControl::Show(
        [this, callback](GUIControl* control) {
            GUIManager::InputEnable(this);
            if (callback) callback(control);
            OnShow().Invoke(this);
        },
        isImmediately, delay, callInvokes);
}

void GUIPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // Show looks at the parent alone; this test also covers the popup's own object, so hiding an
    // already inactive popup is immediate too.
    if (!isImmediately && !gameObject()->activeInHierarchy()) {
        Hide(onFinished, true, delay, callInvokes);
        return;
    }
    GUIManager::InputDisable(this);
    AudioManager* audio = CachedAudioManager();
    // The flag must hold the same value here as it did in Show, or the lowered volumes are not put
    // back.
    if (audio && isAffectMusicAndSoundsVolume) {
        // A switch turned off while the popup was open left 0 here: the
        // category then stays as the switch set it.
        if (soundsVolumeBeforeShow > 0.0f)
            audio->SetVolumeForCategory(AudioKeys::Category::INGAME, soundsVolumeBeforeShow);
        if (musicVolumeBeforeShow > 0.0f)
            audio->SetVolumeForCategory(AudioKeys::Category::MUSIC, musicVolumeBeforeShow);
    }
    const Callback callback = onFinished;
    GUIControl::Hide(
        [this, callback](GUIControl* control) {
            GUIManager::InputEnable(this);
            if (callback) callback(control);
            OnHide().Invoke(this);
        },
        isImmediately, delay, callInvokes);
}

void GUIPopup::CloseButton_OnClick() { Hide(); }

// [SECTION] Sound switches

void GUIPopup::AudioManager_OnMusicChanged(bool isEnabled) {
    if (!isAffectMusicAndSoundsVolume) return;
    AudioManager* audio = CachedAudioManager();
    if (!audio) return;
    if (isEnabled) {
        // The switch came on under an open popup, so the original volume becomes the one Hide will
        // restore, replacing a 0 left by switching off. The category is then lowered again at
        // once, as Show would have done.
        musicVolumeBeforeShow = audio->MusicOriginalVolume();
        audio->SetVolumeForCategory(AudioKeys::Category::MUSIC,
                                    std::min(musicVolumeBeforeShow, audio->MutedMusicVolume()));
    } else {
        musicVolumeBeforeShow = 0.0f;
    }
}

void GUIPopup::AudioManager_OnSoundsChanged(bool isEnabled) {
    if (!isAffectMusicAndSoundsVolume) return;
    AudioManager* audio = CachedAudioManager();
    if (!audio) return;
    if (isEnabled) {
        soundsVolumeBeforeShow = audio->SoundsOriginalVolume();
        audio->SetVolumeForCategory(AudioKeys::Category::INGAME,
                                    std::min(soundsVolumeBeforeShow, audio->MutedSoundsVolume()));
    } else {
        soundsVolumeBeforeShow = 0.0f;
    }
}

void GUIPopup::OnEnable() {
    AudioManager::OnMusicChanged().Add({this, &GUIPopup::AudioManager_OnMusicChanged});
    AudioManager::OnSoundsChanged().Add({this, &GUIPopup::AudioManager_OnSoundsChanged});
    if (closeButton) closeButton->OnClick.Add({this, &GUIPopup::CloseButton_OnClick});
}

void GUIPopup::OnDisable() {
    AudioManager::OnMusicChanged().Remove({this, &GUIPopup::AudioManager_OnMusicChanged});
    AudioManager::OnSoundsChanged().Remove({this, &GUIPopup::AudioManager_OnSoundsChanged});
    if (closeButton) closeButton->OnClick.Remove({this, &GUIPopup::CloseButton_OnClick});
}
