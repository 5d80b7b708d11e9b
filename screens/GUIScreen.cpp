/*
 * Wraps the base control's show and hide in a fixed round: start event, input lock, volume change,
 * animation, then unlock, the caller's callback and the closing event. Show saves the music and
 * sound volumes before lowering them, and Hide puts the saved values back. The two audio handlers
 * rewrite those saved values when the player's switches change, so that a later Hide restores the
 * right level.
 */
#include "screens/GUIScreen.h"

#include <algorithm>

#include "audio/AudioKeys.h"
#include "flight/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(GUIScreen);

namespace {

struct Statics {
    engine::Event<GUIScreen*> onShowStart;
    engine::Event<GUIScreen*> onShow;
    engine::Event<GUIScreen*> onHideStart;
    engine::Event<GUIScreen*> onHide;
};
Statics& statics() {
    static Statics s;
    // The reset assigns a fresh value to the same object, so every listener is dropped while
    // references to the events stay valid.
    static engine::StaticReset reset{"GUIScreen", [] { s = Statics{}; }};
    return s;
}

// The base control turns an animated show under an inactive parent into an
// immediate one by calling the virtual show again; doing it here first keeps
// the events, the lock and the saved volumes to one round.
bool UnderInactiveParent(const engine::Component* c) {
    const engine::Transform* parent = c->transform()->parent();
    // A screen without a parent does not count as blocked, and the screen's own active flag plays
    // no part here.
    return parent && !parent->gameObject()->activeInHierarchy();
}

}  // namespace

engine::Event<GUIScreen*>& GUIScreen::OnShowStart() { return statics().onShowStart; }
engine::Event<GUIScreen*>& GUIScreen::OnShow() { return statics().onShow; }
engine::Event<GUIScreen*>& GUIScreen::OnHideStart() { return statics().onHideStart; }
engine::Event<GUIScreen*>& GUIScreen::OnHide() { return statics().onHide; }

AudioManager* GUIScreen::CachedAudioManager() {
    if (!cachedAudioManager) cachedAudioManager = AudioManager::Instance();
    return cachedAudioManager.get();
}

float GUIScreen::MutedSoundsVolume() {
    AudioManager* audio = CachedAudioManager();
    // Without an audio manager the level is 0. Being virtual, this lets a subclass choose another
    // level for sounds, while music uses the manager's level directly.
    return audio ? audio->MutedSoundsVolume() : 0.0f;
}

// [SECTION] Show and hide

void GUIScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    if (!isImmediately && UnderInactiveParent(this)) {
        // The second pass has isImmediately set and so skips this branch, which ends the recursion
        // after one step.
        Show(onFinished, true, delay, callInvokes);
        return;
    }
    OnShowStart().Invoke(this);
    GUIManager::InputDisable(this);
    if (isAffectMusicAndSoundsVolume) {
        if (AudioManager* audio = CachedAudioManager()) {
            // Both volumes are read before either is lowered; the other way round Hide would
            // restore the muted level.
            soundsVolumeBeforeShow = audio->CurrentCategoryVolume(AudioKeys::Category::INGAME);
            musicVolumeBeforeShow = audio->CurrentCategoryVolume(AudioKeys::Category::MUSIC);
            // The minimum never makes a quiet game louder: with a muted level of 0.5, a volume of
            // 1.0 drops to 0.5 but 0.2 stays 0.2.
            audio->SetVolumeForCategory(AudioKeys::Category::INGAME,
                                        std::min(soundsVolumeBeforeShow, MutedSoundsVolume()));
            audio->SetVolumeForCategory(AudioKeys::Category::MUSIC,
                                        std::min(musicVolumeBeforeShow, audio->MutedMusicVolume()));
        }
    }
    // Copied because the animation may finish after the caller's reference has gone.
    const Callback callback = onFinished;
    GUIControl::Show(
        [this, callback](GUIControl* control) {
            // Released under the same key that took the lock, and before the callback, so the
            // callback runs without this screen's lock.
            GUIManager::InputEnable(this);
            if (callback) callback(control);
            OnShow().Invoke(this);
        },
        isImmediately, delay, callInvokes);
}

void GUIScreen::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    if (!isImmediately && !gameObject()->activeInHierarchy()) {
        Hide(onFinished, true, delay, callInvokes);
        return;
    }
    OnHideStart().Invoke(this);
    GUIManager::InputDisable(this);
    if (isAffectMusicAndSoundsVolume) {
        if (AudioManager* audio = CachedAudioManager()) {
            // Restored when the hide begins, so the sound is back while the animation still plays.
            audio->SetVolumeForCategory(AudioKeys::Category::INGAME, soundsVolumeBeforeShow);
            audio->SetVolumeForCategory(AudioKeys::Category::MUSIC, musicVolumeBeforeShow);
        }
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

// [SECTION] Sound switches

void GUIScreen::AudioManager_OnMusicChanged(bool isEnabled) {
    if (!isAffectMusicAndSoundsVolume) return;
    AudioManager* audio = CachedAudioManager();
    if (!audio) return;
    if (isEnabled) {
        // Music switched on under an open screen: the full volume is saved for Hide, and only the
        // lowered one is applied now.
        musicVolumeBeforeShow = audio->MusicOriginalVolume();
        audio->SetVolumeForCategory(AudioKeys::Category::MUSIC,
                                    std::min(musicVolumeBeforeShow, audio->MutedMusicVolume()));
    } else {
        // With 0 saved, Hide will not bring back music that was switched off meanwhile.
        musicVolumeBeforeShow = 0.0f;
    }
}

void GUIScreen::AudioManager_OnSoundsChanged(bool isEnabled) {
    if (!isAffectMusicAndSoundsVolume) return;
    AudioManager* audio = CachedAudioManager();
    if (!audio) return;
    if (isEnabled) {
        soundsVolumeBeforeShow = audio->SoundsOriginalVolume();
        audio->SetVolumeForCategory(AudioKeys::Category::INGAME, std::min(soundsVolumeBeforeShow, MutedSoundsVolume()));
    } else {
        // Same rule as for music: Hide then restores silence.
        soundsVolumeBeforeShow = 0.0f;
    }
}

void GUIScreen::OnEnable() {
    AudioManager::OnMusicChanged().Add({this, &GUIScreen::AudioManager_OnMusicChanged});
    AudioManager::OnSoundsChanged().Add({this, &GUIScreen::AudioManager_OnSoundsChanged});
}

void GUIScreen::OnDisable() {
    AudioManager::OnMusicChanged().Remove({this, &GUIScreen::AudioManager_OnMusicChanged});
    AudioManager::OnSoundsChanged().Remove({this, &GUIScreen::AudioManager_OnSoundsChanged});
}
