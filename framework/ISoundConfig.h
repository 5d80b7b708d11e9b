/*
 * Holds the clip, the mixer group and the playback values for one keyed sound, each with a getter
 * and a setter. ISoundManager::AddSound takes a config by shared pointer, so the caller and the
 * manager can end up holding the same object.
 */
#pragma once
#include <memory>

#include "host/TypeInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"

namespace Modules::Sound {

// How one keyed sound is played.
class ISoundConfig {
public:
    virtual ~ISoundConfig() = default;
    // This refers to a stored pointer; copy the shared_ptr to keep this clip alive if the config
    // may be given another.
    virtual const std::shared_ptr<engine::AudioClip>& Clip() const = 0;
    virtual void SetClip(std::shared_ptr<engine::AudioClip> value) = 0;
    virtual const std::shared_ptr<engine::AudioMixerGroup>& OutputGroup() const = 0;
    virtual void SetOutputGroup(std::shared_ptr<engine::AudioMixerGroup> value) = 0;
    virtual bool Loop() const = 0;
    virtual void SetLoop(bool value) = 0;
    virtual int Priority() const = 0;
    virtual void SetPriority(int value) = 0;
    virtual float Volume() const = 0;
    virtual void SetVolume(float value) = 0;
    virtual float Pitch() const = 0;
    virtual void SetPitch(float value) = 0;
    virtual float StereoPan() const = 0;
    virtual void SetStereoPan(float value) = 0;
    virtual float SpatialBlend() const = 0;
    virtual void SetSpatialBlend(float value) = 0;
    virtual float DopplerLevel() const = 0;
    virtual void SetDopplerLevel(float value) = 0;
    virtual int Spread() const = 0;
    // Takes a whole number, as SetPriority does: a float passed here loses its fraction.
    virtual void SetSpread(int value) = 0;
    virtual engine::AudioRolloffMode RolloffMode() const = 0;
    virtual void SetRolloffMode(engine::AudioRolloffMode value) = 0;
    virtual float MinDistance() const = 0;
    virtual void SetMinDistance(float value) = 0;
    virtual float MaxDistance() const = 0;
    virtual void SetMaxDistance(float value) = 0;
    // Receives the clip alone, so the other values have to come from the implementation or the
    // setters.
    virtual void Initialize(std::shared_ptr<engine::AudioClip> currentClip) = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<ISoundConfig>) {
    return Modules::Trellis::TypeSpec<ISoundConfig>("Modules.Sound", "ISoundConfig");
}

}  // namespace Modules::Sound
