/*
 * Runs one sound from its delayed start until it is handed back, driven by Update and LateUpdate.
 * Play arms a start timer, StepTimers later calls BeginPlayback, and Stop or a named Pause arms a
 * fade whose end action EndFade carries out. There is a single fade slot, so a new fade replaces
 * the one before. Parameter setters mark the object dirty and call an Apply hook for the subclass.
 * Once IsFinish holds, LateUpdate gives the object to the pool controller.
 */
#include "audio/SoundObject.h"

#include <algorithm>

#include "audio/SoundItem.h"
#include "audio/SoundSubItem.h"
#include "audio/SoundsCategory.h"
#include "audio/SoundsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/pool/ObjectPoolController.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SoundObject);

namespace {
// Reports whether the value differed, so the setters call their hook on a real change and a
// repeated value costs nothing at the output.
template <class T>
bool Change(T& field, T value, bool& dirty) {
    if (field == value) return false;
    field = value;
    dirty = true;
    return true;
}
}  // namespace

// [SECTION] Parameters

void SoundObject::SetMute(bool v) {
    if (Change(mute, v, isDirty)) ApplyMuteChange();
}
void SoundObject::SetLoop(bool v) {
    if (Change(loop, v, isDirty)) ApplyLoopChange();
}
void SoundObject::SetVolume(float v) {
    if (Change(volume, v, isDirty)) ApplyVolumeChange();
}
void SoundObject::SetMasterVolume(float v) {
    if (Change(masterVolume, v, isDirty)) ApplyVolumeChange();
}
void SoundObject::SetPitch(float v) {
    if (Change(pitch, v, isDirty)) ApplyPitchChange();
}
void SoundObject::SetPan(float v) {
    if (Change(pan, v, isDirty)) ApplyPanChange();
}
void SoundObject::SetSpatialBlend(float v) {
    if (Change(spatialBlend, v, isDirty)) ApplySpatialBlendChange();
}
void SoundObject::SetSpread(float v) {
    if (Change(spread, v, isDirty)) ApplySpreadChange();
}
void SoundObject::SetMinDistance(float v) {
    if (Change(minDistance, v, isDirty)) ApplyMinDistanceChange();
}
void SoundObject::SetMaxDistance(float v) {
    if (Change(maxDistance, v, isDirty)) ApplyMaxDistanceChange();
}
void SoundObject::SetOverrideZAxis(bool v) {
    if (Change(overrideZAxis, v, isDirty)) ApplyOverrideZAxisChange();
}
void SoundObject::SetZAxisPosition(float v) {
    if (Change(zAxisPosition, v, isDirty)) ApplyZAxisPositionChange();
}

void SoundObject::SetSubItem(SoundSubItem* s) {
    subItem = s;
    ApplySubItem();
}

std::string_view SoundObject::SoundID() const {
    if (!subItem || !subItem->Item) return {};
    return subItem->Item->Name;
}

void SoundObject::SetIsPaused(bool v) {
    if (isPaused == v) return;
    isPaused = v;
    ApplyPause();
}

engine::Transform* SoundObject::CachedTransfrom() {
    if (!cachedTransform) cachedTransform = transform();
    return cachedTransform.get();
}

// Goes through the setters so that the target's hooks run for changed values; priority and master
// volume are assigned directly, and loop is not copied.
void SoundObject::CopyParameters(const SoundObject* source, SoundObject* target) {
    if (!source || !target) return;
    target->SetMute(source->mute);
    target->SetVolume(source->volume);
    target->SetPitch(source->pitch);
    target->SetPan(source->pan);
    target->SetSpatialBlend(source->spatialBlend);
    target->SetSpread(source->spread);
    target->SetMinDistance(source->minDistance);
    target->SetMaxDistance(source->maxDistance);
    target->SetOverrideZAxis(source->overrideZAxis);
    target->SetZAxisPosition(source->zAxisPosition);
    target->priority = source->priority;
    target->masterVolume = source->masterVolume;
}

void SoundObject::ApplySettings(const SoundObject* source) { CopyParameters(source, this); }

// [SECTION] Timed steps

void SoundObject::StopAllTimers() {
    startPending_ = false;
    fadeActive_ = false;
    fadeEnding_ = false;
}

void SoundObject::StartDelayed(float delay, float fadeIn) {
    startPending_ = true;
    // With the frame check in StepTimers, a delay of 0 still starts no earlier than the next
    // frame.
    startFrame_ = engine::Time::frameCount();
    startAt_ = engine::Time::realtimeSinceStartupAsDouble() + delay;
    startFadeIn_ = fadeIn;
}

// The caller shapes the fader with FadeIn or FadeOut first; this restarts its clock and notes what
// to do at the end.
void SoundObject::StartFade(float time, FadeEnd end) {
    fadeTime_ = std::max(0.0f, time);
    fadeT_ = 0.0f;
    fadeEnd_ = end;
    fadeEnding_ = false;
    fadeActive_ = true;
    fader.Elapsed = 0.0f;
    isDirty = true;
    ApplyVolumeChange();
}

void SoundObject::EndFade(FadeEnd end) {
    switch (end) {
        case FadeEnd::None:
            break;
        case FadeEnd::StopSound:
            StopSound();
            break;
        case FadeEnd::Pause:
            if (!isPaused) {
                isPaused = true;
                ApplyPause();
            }
            break;
        case FadeEnd::Resume:
            if (isPaused) {
                isPaused = false;
                ApplyPause();
            }
            break;
    }
}

void SoundObject::StepTimers() {
    if (startPending_ && engine::Time::frameCount() > startFrame_ &&
        engine::Time::realtimeSinceStartupAsDouble() >= startAt_) {
        startPending_ = false;
        BeginPlayback(startFadeIn_);
        return;  // the fade's first step ran inside
    }
    if (!fadeActive_) return;
    // The end action runs one update after the time has run out. With a fade of 0.25 and steps of
    // 0.1, updates one and two move the volume, the third sets fadeEnding_ and the fourth calls
    // EndFade.
    if (fadeEnding_) {
        fadeActive_ = false;
        fadeEnding_ = false;
        EndFade(fadeEnd_);
        return;
    }
    // A pause or resume must also finish while the game itself is paused.
    const bool isPauseFade = fadeEnd_ == FadeEnd::Pause || fadeEnd_ == FadeEnd::Resume;
    fadeT_ += isPauseFade ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (fadeT_ <= fadeTime_) {
        fader.Elapsed = fadeT_;
        isDirty = true;
        ApplyVolumeChange();
    } else {
        fadeEnding_ = true;
    }
}

// [SECTION] Playback

void SoundObject::Play(float delay, float fadeIn) {
    StopAllTimers();
    // A new playback: a pooled object may have been stopped before.
    isStopped = false;
    // True already during the delay. An inactive object returns on the next line with no start
    // armed.
    isPlaying = true;
    if (!gameObject()->activeInHierarchy()) return;
    StartDelayed(delay, fadeIn);
}

void SoundObject::BeginPlayback(float fadeIn) {
    playingTime = 0.0f;
    isPlaying = true;
    isPaused = false;
    pauseSources.clear();
    startPlayingTime = engine::Time::realtimeSinceStartup();
    // Reset first, so FadeIn starts from 0 rather than from a leftover fade; both come before
    // OnPlay, where a subclass may send TotalVolume to its output.
    fader.Reset();
    fader.FadeIn(fadeIn);
    OnPlay();
    StartFade(fadeIn, FadeEnd::None);
}

void SoundObject::Stop(float fadeOut) {
    if (isStopped) return;
    isStopped = true;
    StopAllTimers();
    FadeOut(fadeOut);
    if (fadeOut > 0.0f && gameObject()->activeInHierarchy() && !isPaused) {
        StartFade(fadeOut, FadeEnd::StopSound);
    } else {
        StopSound();
    }
}

// Leaves the object neither playing nor paused, which is what IsFinish looks for in LateUpdate.
void SoundObject::StopSound() {
    playingTime = 0.0f;
    isPaused = false;
    isPlaying = false;
    pauseSources.clear();
    scheduledNextItem = false;
}

bool SoundObject::HasPauseSource(std::string_view source) const {
    return std::find(pauseSources.begin(), pauseSources.end(), source) != pauseSources.end();
}

// Pauses are held by source name, once per name. If menu and dialog both pause, resuming menu
// changes nothing yet, and resuming dialog then starts the fade back in.
void SoundObject::Pause(bool pause, std::string_view pauseSource, float fadeTime) {
    if (isStopped) return;
    if (pause) {
        StopAllTimers();
        FadeOut(fadeTime);
        if (!HasPauseSource(pauseSource)) pauseSources.emplace_back(pauseSource);
        StartFade(fadeTime, FadeEnd::Pause);
        if (fadeTime <= 0.0f) FinishFadeNow();
        return;
    }
    auto it = std::find(pauseSources.begin(), pauseSources.end(), pauseSource);
    if (it == pauseSources.end()) return;
    pauseSources.erase(it);
    if (!pauseSources.empty()) return;
    StopAllTimers();
    FadeIn(fadeTime);
    StartFade(fadeTime, FadeEnd::Resume);
    if (fadeTime <= 0.0f) FinishFadeNow();
}

void SoundObject::FinishFadeNow() {
    fadeActive_ = false;
    fadeEnding_ = false;
    EndFade(fadeEnd_);
}

void SoundObject::Pause() {
    if (isPaused) return;
    isPaused = true;
    ApplyPause();
}

bool SoundObject::DoesBelongToCategory(std::string_view categoryName) const {
    if (!subItem || !subItem->Item) return false;
    for (SoundsCategory* c = subItem->Item->Category(); c; c = c->ParentCategory()) {
        if (c->Name == categoryName) return true;
    }
    return false;
}

bool SoundObject::IsFinish() {
    // Waiting for its start is not finished.
    if (startPending_) return false;
    return !isPlaying && !isPaused;
}

void SoundObject::DestroyAudioObject() {
    if (handingBack_) return;
    // Guards against re-entry: if the pool disables the object inside Destroy, OnDisable calls
    // this method again.
    handingBack_ = true;
    StopAllTimers();
    engine::ObjectPoolController::Destroy(gameObject());
    handingBack_ = false;
}

// [SECTION] Frame

void SoundObject::UpdatePlayback() {
    if (!isPlaying || isPaused) return;
    if (subItem && subItem->Item && subItem->Item->Category()) {
        SoundsManager* manager = SoundsManager::InstanceIfExist();
        const float engineVolume = manager ? manager->Volume() : 1.0f;
        // For example, 0.5 for the manager, 0.8 for the item and 0.5 for the category give 0.2.
        const float m = engineVolume * subItem->Item->Volume * subItem->Item->Category()->VolumeTotal();
        SetMasterVolume(m);
    }
    playingTime += engine::Time::unscaledDeltaTime();
    totalPlayingTime += engine::Time::unscaledDeltaTime();
    // A duration of 0 or less sets no limit. BeginPlayback restarts playingTime but not this
    // total.
    if (playingDuration > 0.0f && totalPlayingTime > playingDuration) DestroyAudioObject();
}

void SoundObject::Update() {
    // The timers are stepped second, so a sound begun in this update collects its first playing
    // time in the next.
    UpdatePlayback();
    StepTimers();
}

void SoundObject::LateUpdate() {
    if (!subItem || !subItem->Item) return;
    SoundItem* item = subItem->Item;
    if (item->OverlapTime > 0.0f && !isStopped && playingTime > item->OverlapTime && !scheduledNextItem) {
        // Keeps this object from starting a second successor. StopSound clears the flag, but
        // isStopped still blocks the branch until the next Play.
        scheduledNextItem = true;
        engine::Transform* parent = transform()->parent();
        if (IsMusic) {
            SoundsManager::PlayMusic(item->Name);
        } else {
            SoundsManager::Play(item->Name, parent);
        }
        Stop(subItem->FadeOut);
    }
    if (IsFinish()) DestroyAudioObject();
    // Cleared at the very end, so overrides have to act on isDirty before calling this method.
    // Without a sub item the early return leaves it set.
    isDirty = false;
}

void SoundObject::OnDisable() {
    // A fade of 0 avoids arming a timer that would depend on further updates.
    Stop(0.0f);
    DestroyAudioObject();
}

void SoundObject::OnDestroy() {
    Stop(0.0f);
    RegisteredComponent::OnDestroy();
}
