/*
 * Holds the playback settings of a keyed sound and names the two types a sound can have. The
 * manager keeps one config per key, and a wrapper's Initialize copies the values onto its audio
 * source when a sound starts. Changing a config therefore affects sounds started later, not those
 * already playing.
 */
#pragma once
#include <memory>
#include <span>

#include "framework/ISoundConfig.h"
#include "platform/core/EnumNames.h"

namespace Modules::Sound {

// Chooses the switch a sound obeys in the manager: Music follows the music switch and Common the
// sound switch.
enum class SoundType : int { Common = 0, Music = 1 };
// The argument only selects the overload by its type; its value is not used. The span points into
// a static array, so it stays valid after the return.
inline std::span<const engine::EnumEntry<SoundType>> EnumNames(SoundType) {
    static constexpr engine::EnumEntry<SoundType> names[] = {{SoundType::Common, "Common"},
                                                             {SoundType::Music, "Music"}};
    return names;
}

// How one keyed sound is played: the values copied onto its source.
class SoundConfig : public ISoundConfig {
public:
    // Must be set before the sound is played, or the manager throws, unless its
    // silenceNoSoundExceptions is on.
    std::shared_ptr<engine::AudioClip> clip;
    SoundType soundType = SoundType::Common;
    std::shared_ptr<engine::AudioMixerGroup> outputGroup;
    bool loop = false;
    int priority = 128;
    float volume = 1.0f;
    float pitch = 1.0f;
    float stereoPan = 0.0f;
    float spatialBlend = 0.0f;
    float dopplerLevel = 1.0f;
    // A whole number here; the wrapper casts it to float when it copies it to the source.
    int spread = 0;
    engine::AudioRolloffMode rolloffMode = engine::AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    SoundType TypeOfSound() const { return soundType; }
    void SetTypeOfSound(SoundType value) { soundType = value; }

    const std::shared_ptr<engine::AudioClip>& Clip() const override { return clip; }
    // Like the other setters, stores the value as given, with no range check.
    void SetClip(std::shared_ptr<engine::AudioClip> value) override { clip = std::move(value); }
    const std::shared_ptr<engine::AudioMixerGroup>& OutputGroup() const override { return outputGroup; }
    void SetOutputGroup(std::shared_ptr<engine::AudioMixerGroup> value) override { outputGroup = std::move(value); }
    bool Loop() const override { return loop; }
    void SetLoop(bool value) override { loop = value; }
    int Priority() const override { return priority; }
    void SetPriority(int value) override { priority = value; }
    float Volume() const override { return volume; }
    void SetVolume(float value) override { volume = value; }
    float Pitch() const override { return pitch; }
    void SetPitch(float value) override { pitch = value; }
    float StereoPan() const override { return stereoPan; }
    void SetStereoPan(float value) override { stereoPan = value; }
    float SpatialBlend() const override { return spatialBlend; }
    void SetSpatialBlend(float value) override { spatialBlend = value; }
    float DopplerLevel() const override { return dopplerLevel; }
    void SetDopplerLevel(float value) override { dopplerLevel = value; }
    int Spread() const override { return spread; }
    void SetSpread(int value) override { spread = value; }
    engine::AudioRolloffMode RolloffMode() const override { return rolloffMode; }
    void SetRolloffMode(engine::AudioRolloffMode value) override { rolloffMode = value; }
    float MinDistance() const override { return minDistance; }
    void SetMinDistance(float value) override { minDistance = value; }
    float MaxDistance() const override { return maxDistance; }
    void SetMaxDistance(float value) override { maxDistance = value; }
    // Sets the clip alone and leaves the other settings as they are, so a config built from just a
    // clip plays once through at volume 1 and pitch 1 with no spatial blend.
    void Initialize(std::shared_ptr<engine::AudioClip> currentClip) override { clip = std::move(currentClip); }

    template <class V>
    void Fields(V& v) {
        // The visitor is given these strings, not the member names, so a member can be renamed
        // freely while its string stays the same.
        v("clip", clip);
        v("soundType", soundType);
        v("outputGroup", outputGroup);
        v("loop", loop);
        v("priority", priority);
        v("volume", volume);
        v("pitch", pitch);
        v("stereoPan", stereoPan);
        v("spatialBlend", spatialBlend);
        v("dopplerLevel", dopplerLevel);
        v("spread", spread);
        v("rolloffMode", rolloffMode);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
    }
};

}  // namespace Modules::Sound
