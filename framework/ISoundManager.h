/*
 * Plays sounds by text key: a config or a bare clip is added under a key, and Play then returns a
 * wrapper that later calls use to pause, mute or stop that one sound. The variants ending in All
 * take no wrapper. Pause, mute and block calls carry a reason text, with which a caller names the
 * cause on both the on and the off call.
 */
#pragma once
#include <memory>
#include <string_view>

#include "framework/IAudioSourceWrapper.h"
#include "framework/ISoundConfig.h"
#include "host/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace Modules::Sound {

// The contract of the keyed sound service, looked up through Services.
class ISoundManager {
public:
    using FinishCallback = engine::Action<IAudioSourceWrapper*>;

    virtual ~ISoundManager() = default;
    virtual bool IsSoundEnabled() const = 0;
    virtual void SetIsSoundEnabled(bool value) = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual void SetIsMusicEnabled(bool value) = 0;
    virtual void SetIsMutedGlobally(bool value) = 0;
    // The two overloads differ just in the second argument, so a bare nullptr there is ambiguous
    // and does not compile.
    virtual void AddSound(std::string_view key, std::shared_ptr<ISoundConfig> config, bool replaceIfExists,
                          int limiter) = 0;
    virtual void AddSound(std::string_view key, std::shared_ptr<engine::AudioClip> clip, bool replaceIfExists,
                          int limiter) = 0;
    virtual bool ContainsSound(std::string_view key) const = 0;
    virtual IAudioSourceWrapper* Play(std::string_view key, FinishCallback finishPlayCallback) = 0;
    // Joins AddSound and Play in one call, without the replaceIfExists and limiter choices.
    virtual IAudioSourceWrapper* AddSoundAndPlay(std::string_view key, std::shared_ptr<engine::AudioClip> soundClip,
                                                 FinishCallback finishPlayCallback) = 0;
    virtual IAudioSourceWrapper* Play(std::string_view key, engine::Vector3 position,
                                      FinishCallback finishPlayCallback) = 0;
    // A string_view does not own its characters: an implementation that keeps the reason after the
    // call must copy it.
    virtual void Pause(IAudioSourceWrapper* wrapper, std::string_view reason) = 0;
    virtual void PauseAll(std::string_view reason) = 0;
    virtual void Unpause(IAudioSourceWrapper* wrapper, std::string_view reason) = 0;
    virtual void UnpauseAll(std::string_view reason) = 0;
    virtual void Mute(IAudioSourceWrapper* wrapper, std::string_view reason) = 0;
    virtual void MuteAll(std::string_view reason) = 0;
    virtual void Unmute(IAudioSourceWrapper* wrapper, std::string_view reason) = 0;
    virtual void UnmuteAll(std::string_view reason) = 0;
    virtual bool Stop(IAudioSourceWrapper* wrapper) = 0;
    virtual void StopAll() = 0;
    // The flag form of Mute and Unmute, for callers that hold the wanted state in a bool.
    virtual void SetMuted(IAudioSourceWrapper* wrapper, bool isMuted, std::string_view reason) = 0;
    virtual void SetMutedAll(bool isMuted, std::string_view reason) = 0;
    virtual void ToggleSoundAvailability(bool isEnabled) = 0;
    virtual void SetBlocked(bool isBlocked, std::string_view reason) = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<ISoundManager>) {
    return Modules::Trellis::TypeSpec<ISoundManager>("Modules.Sound", "ISoundManager");
}

}  // namespace Modules::Sound
