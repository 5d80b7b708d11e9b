/*
 * Keeps a source's playback state: two flags and a fractional frame position, which the mixer
 * reads and AdvancePlayback moves. Awake brings template values into range and then registers the
 * source with AudioSystem; OnDestroy takes it out again. Pausing leaves the playing flag set,
 * which is how Play tells a resume from a fresh start.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Awake() {
    // Template values go through the setters' ranges.
    SetVolume(volume_);
    SetPitch(pitch_);
    SetPanStereo(panStereo_);
    SetSpatialBlend(spatialBlend_);
    SetSpread(spread_);
    SetDopplerLevel(dopplerLevel_);
    SetMinDistance(minDistance_);
    // Must follow SetMinDistance, whose result is the lower bound here: a template with minimum 10
    // and maximum 5 ends with both at 10.
    SetMaxDistance(maxDistance_);
    SetPriority(priority_);
    AudioSystem::Register(this);
    registered_ = true;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    // The flag limits this to sources whose Awake has run.
    if (registered_) AudioSystem::Unregister(this);
    registered_ = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback undisturbed.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, -3.0f, 3.0f); }
void AudioSource::SetPanStereo(float p) { panStereo_ = std::clamp(p, -1.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::clamp(b, 0.0f, 1.0f); }
void AudioSource::SetSpread(float degrees) { spread_ = std::clamp(degrees, 0.0f, 360.0f); }
void AudioSource::SetDopplerLevel(float level) { dopplerLevel_ = std::clamp(level, 0.0f, 5.0f); }
void AudioSource::SetMinDistance(float d) { minDistance_ = std::max(d, 0.0f); }
void AudioSource::SetMaxDistance(float d) { maxDistance_ = std::max(d, minDistance_); }
void AudioSource::SetPriority(int p) { priority_ = std::clamp(p, 0, 256); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) return;
    // Only a paused source keeps its position; calling Play on one already playing restarts it.
    if (!(playing_ && paused_)) {
        // Backwards playback starts at the end.
        position_ = pitch_ < 0.0f ? static_cast<double>(clip_->samples()) : 0.0;
    }
    playing_ = true;
    paused_ = false;
}

void AudioSource::Pause() {
    // A stopped source ignores this, so a later Play starts afresh.
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

float AudioSource::time() const {
    if (!clip_) return 0.0f;
    return static_cast<float>(position_ / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    // Rounds down to a whole frame: 0.5 s at 44100 Hz is frame 22050.
    SetTimeSamples(static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) * clip_->frequency())));
}

std::int64_t AudioSource::timeSamples() const { return static_cast<std::int64_t>(std::floor(position_)); }

void AudioSource::SetTimeSamples(std::int64_t samples) {
    if (!clip_) return;
    // The last frame is the furthest seek, 999 in a clip of 1000; an empty clip allows only 0.
    const std::int64_t last = clip_->samples() > 0 ? clip_->samples() - 1 : 0;
    position_ = static_cast<double>(std::clamp<std::int64_t>(samples, 0, last));
}

void AudioSource::AdvancePlayback(double seconds) {
    if (!playing_ || paused_ || !clip_ || seconds <= 0.0) return;
    const double length = static_cast<double>(clip_->samples());
    // An empty clip ends at once, which also keeps a zero divisor from the fmod below.
    if (length <= 0.0) {
        Stop();
        return;
    }
    // Half a second at pitch 2 and 44100 Hz moves 44100 frames; a negative pitch moves back.
    position_ += seconds * pitch_ * clip_->frequency();
    if (position_ >= 0.0 && position_ < length) return;
    if (!loop_) {
        Stop();
        return;
    }
    // Keeps the overshoot, even over several loops: with 1000 frames, 2050 becomes 50, and -50
    // becomes 950 once the length is added.
    position_ = std::fmod(position_, length);
    if (position_ < 0.0) position_ += length;
}

}  // namespace engine
