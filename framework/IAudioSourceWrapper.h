/*
 * Lets a caller query one playing sound, change its mute, volume and looping, and hang on it a
 * callback that receives the wrapper itself. ISoundManager hands wrappers out from Play and takes
 * them back in calls such as Pause, Mute and Stop.
 */
#pragma once
#include "host/TypeInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Delegate.h"

namespace Modules::Sound {

// One playing keyed sound over an engine audio source.
class IAudioSourceWrapper {
public:
    virtual ~IAudioSourceWrapper() = default;
    virtual bool IsValid() const = 0;
    virtual bool IsDone() const = 0;
    // Returned by reference, so copy the action first if running it may lead to
    // SetFinishPlayCallback.
    virtual const engine::Action<IAudioSourceWrapper*>& FinishPlayCallback() const = 0;
    virtual void SetFinishPlayCallback(engine::Action<IAudioSourceWrapper*> value) = 0;
    virtual engine::AudioSource* Source() const = 0;
    virtual float Time() const = 0;
    virtual bool IsMuted() const = 0;
    virtual void SetIsMuted(bool value) = 0;
    virtual float Volume() const = 0;
    virtual void SetVolume(float value) = 0;
    virtual bool Loop() const = 0;
    virtual void SetLoop(bool value) = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAudioSourceWrapper>) {
    return Modules::Trellis::TypeSpec<IAudioSourceWrapper>("Modules.Sound", "IAudioSourceWrapper");
}

}  // namespace Modules::Sound
