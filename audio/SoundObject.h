#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundFader.h"
#include "platform/core/Delegate.h"
#include "platform/pool/RegisteredComponent.h"

class SoundSubItem;
class SoundItem;

// One playing variant of a sound item: its parameters, fader and pause
// sources, from delayed start to fade-out, after which it goes back to its
// pool. Subclasses map the Apply hooks onto an output.
//
// The delayed start and the fades are timed steps run from Update, so a warm
// play starts no routine frame on the heap.
class SoundObject : public engine::RegisteredComponent {
public:
    // After every other update and late update (the front end's queue runs
    // just before).
    static constexpr int ExecutionOrder = 30010;

    bool Mute() const { return mute; }
    void SetMute(bool v);
    bool Loop() const { return loop; }
    void SetLoop(bool v);
    float Volume() const { return volume; }
    void SetVolume(float v);
    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float v);
    float Pitch() const { return pitch; }
    void SetPitch(float v);
    float Pan() const { return pan; }
    void SetPan(float v);
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float v);
    float Spread() const { return spread; }
    void SetSpread(float v);
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float v);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float v);
    bool OverrideZAxis() const { return overrideZAxis; }
    void SetOverrideZAxis(bool v);
    float ZAxisPosition() const { return zAxisPosition; }
    void SetZAxisPosition(float v);
    int Priority() const { return priority; }
    void SetPriority(int v) { priority = v; }

    SoundSubItem* SubItem() const { return subItem; }
    void SetSubItem(SoundSubItem* s);
    // The name of the variant's item; empty without one.
    std::string_view SoundID() const;

    bool IsPlaying() const { return isPlaying; }
    bool IsPaused() const { return isPaused; }
    void SetIsPaused(bool v);
    bool IsStopped() const { return isStopped; }
    bool IsDirty() const { return isDirty; }
    float PlayingTime() const { return playingTime; }
    float TotalPlayingTime() const { return totalPlayingTime; }
    float StartPlayingTime() const { return startPlayingTime; }
    float playingDuration = 0.0f;
    bool IsMusic = false;
    const engine::Action<>& Callback() const { return onStopCallback; }
    void SetCallback(engine::Action<> cb) { onStopCallback = std::move(cb); }
    const SoundFader& Fader() const { return fader; }
    float TotalVolume() const { return volume * masterVolume * fader.Fade(); }
    engine::Transform* CachedTransfrom();
    // Waiting for its delayed start (or, streamed, for its clip).
    bool IsWaitingToStart() const { return startPending_; }

    virtual void ApplySubItem() {}
    virtual void ApplyPause() {}
    virtual void ApplyMuteChange() {}
    virtual void ApplyLoopChange() {}
    virtual void ApplyPriorityChange() {}
    virtual void ApplyVolumeChange() {}
    virtual void ApplyPitchChange() {}
    virtual void ApplyPanChange() {}
    virtual void ApplySpatialBlendChange() {}
    virtual void ApplySpreadChange() {}
    virtual void ApplyMinDistanceChange() {}
    virtual void ApplyMaxDistanceChange() {}
    virtual void ApplyOverrideZAxisChange() {}
    virtual void ApplyZAxisPositionChange() {}
    virtual void Play(float delay, float fadeIn);
    virtual void OnPlay() {}
    virtual void Stop(float fadeOut);
    virtual void StopSound();
    virtual void ApplySettings(const SoundObject* source);
    virtual void DestroyAudioObject();
    virtual bool IsFinish();

    void Pause(bool pause, std::string_view pauseSource, float fadeTime);
    void Pause();
    void FadeIn(float fadeTime) { fader.FadeIn(fadeTime); }
    void FadeOut(float fadeTime) { fader.FadeOut(fadeTime); }
    bool DoesBelongToCategory(std::string_view categoryName) const;
    bool HasPauseSource(std::string_view source) const;

    static void CopyParameters(const SoundObject* source, SoundObject* target);

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        v("mute", mute);
        v("loop", loop);
        v("volume", volume);
        v("masterVolume", masterVolume);
        v("pitch", pitch);
        v("pan", pan);
        v("spatialBlend", spatialBlend);
        v("spread", spread);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("overrideZAxis", overrideZAxis);
        v("zAxisPosition", zAxisPosition);
        v("priority", priority);
        v("playingDuration", playingDuration);
    }

protected:
    // The base per-frame update: master volume, playing times, lifetime.
    void UpdatePlayback();
    // The delayed start's and fades' steps of this frame.
    void StepTimers();
    void StopAllTimers();
    // Starts the playback now (the end of the delayed start).
    void BeginPlayback(float fadeIn);
    void StartDelayed(float delay, float fadeIn);

    bool isPlaying = true;
    bool isPaused = false;
    bool isStopped = false;
    bool isDirty = false;
    float playingTime = 0.0f;
    float totalPlayingTime = 0.0f;
    float startPlayingTime = 0.0f;
    bool scheduledNextItem = false;
    SoundSubItem* subItem = nullptr;

private:
    enum class FadeEnd { None, StopSound, Pause, Resume };
    void StartFade(float time, FadeEnd end);
    void EndFade(FadeEnd end);
    void FinishFadeNow();

    bool mute = false;
    bool loop = false;
    float volume = 1.0f;
    float masterVolume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float spatialBlend = 0.0f;
    float spread = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool overrideZAxis = false;
    float zAxisPosition = 0.0f;
    int priority = 128;
    std::vector<std::string> pauseSources;
    SoundFader fader;
    engine::Action<> onStopCallback;
    engine::Ref<engine::Transform> cachedTransform;

    bool startPending_ = false;
    int startFrame_ = 0;
    double startAt_ = 0.0;
    float startFadeIn_ = 0.0f;
    bool fadeActive_ = false;
    bool fadeEnding_ = false;
    float fadeTime_ = 0.0f;
    float fadeT_ = 0.0f;
    FadeEnd fadeEnd_ = FadeEnd::None;
    bool handingBack_ = false;
};
