#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace engine {

enum class AudioRolloffMode : int { Logarithmic = 0, Linear = 1, Custom = 2 };

inline std::span<const EnumEntry<AudioRolloffMode>> EnumNames(AudioRolloffMode) {
    static constexpr EnumEntry<AudioRolloffMode> names[] = {{AudioRolloffMode::Logarithmic, "Logarithmic"},
                                                            {AudioRolloffMode::Linear, "Linear"},
                                                            {AudioRolloffMode::Custom, "Custom"}};
    return names;
}

// Plays one clip at a time. Playback runs on unscaled (real) time: pitch
// scales the rate, a game time scale of 0 does not stop it. The position
// is kept in sample frames of the clip, so repeated frames add up exactly.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops playback and rewinds.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // -3..3; negative plays backwards
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float p);  // -1..1
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);  // 0 (2D) .. 1 (3D)
    float spread() const { return spread_; }
    void SetSpread(float degrees);  // 0..360
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level);  // 0..5
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    int priority() const { return priority_; }
    void SetPriority(int p);  // 0 (highest) .. 256
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return mixerGroup_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { mixerGroup_ = std::move(g); }

    // Starts from the beginning; a paused source resumes where it stopped.
    // Needs a clip and an active, enabled source.
    void Play();
    void Pause();
    void UnPause();
    // Stops and rewinds.
    void Stop();
    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    // Playback position in seconds / in sample frames of the clip.
    float time() const;
    void SetTime(float seconds);
    std::int64_t timeSamples() const;
    void SetTimeSamples(std::int64_t samples);
    // The exact position in sample frames (fractional with pitch), for mixing.
    double playbackPosition() const { return position_; }

    // The back end's step: moves playback on by `seconds` of real time.
    void AdvancePlayback(double seconds);

    // Template fields; values out of range are clamped as the setters do.
    template <class V>
    void Fields(V& v) {
        v("clip", clip_);
        v("outputAudioMixerGroup", mixerGroup_);
        v("mute", mute_);
        v("loop", loop_);
        v("priority", priority_);
        v("volume", volume_);
        v("pitch", pitch_);
        v("panStereo", panStereo_);
        v("spatialBlend", spatialBlend_);
        v("dopplerLevel", dopplerLevel_);
        v("spread", spread_);
        v("rolloffMode", rolloffMode_);
        v("minDistance", minDistance_);
        v("maxDistance", maxDistance_);
    }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> mixerGroup_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float panStereo_ = 0.0f;
    float spatialBlend_ = 0.0f;
    float spread_ = 0.0f;
    float dopplerLevel_ = 1.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    int priority_ = 128;
    bool mute_ = false;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
    double position_ = 0.0;  // sample frames
};

}  // namespace engine
