/*
 * Declares the manager that holds the sound registry, the wrappers now playing and the switches
 * that decide what is audible, plus two functions that describe it to the service container and
 * the start-up queue. A sound has to be registered under its key before it can be played. The
 * wrapper a play method returns stays under the manager's control: Update destroys its object
 * after it ends or is stopped, so callers must not use the pointer after the finish callback made
 * at that point.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/keyed/AudioSourceWrapper.h"
#include "audio/keyed/SoundConfig.h"
#include "framework/ISoundManager.h"
#include "framework/IStatisticsManager.h"
#include "framework/SingletonBehaviour.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "platform/resources/TemplateRef.h"

namespace Modules::Sound {

// The framework's keyed sound service: sounds registered under keys, played
// through one wrapped audio source each, within a global and per-key limit,
// muted and paused by reasons, and blocked as a whole while adverts show.
class SoundManager : public SingletonBehaviour<SoundManager>,
                     public ISoundManager,
                     public General::ServicesInitialization::IInitializableService {
public:
    // When true, playing an unknown key returns null instead of throwing, and a config without a
    // clip is accepted.
    bool silenceNoSoundExceptions = false;
    // Editor-set sounds; AddSound extends them.
    std::map<std::string, SoundConfig> configuredSounds;  // "soundConfigs"
    // Needs an AudioSourceWrapper on its object; without one the play methods return null.
    engine::TemplateRef audioSourceWrapperPrefab;
    // Reaching this does not refuse a new sound: the newest live one is stopped to make room.
    int maxSoundsCount = 10;

    // The effective state, not the stored switch. Blocking leaves the stored switches alone, so
    // they apply again as soon as the block is lifted.
    bool IsSoundEnabled() const override { return isSoundEnabled && !isBlocked; }
    void SetIsSoundEnabled(bool value) override;
    bool IsMusicEnabled() const override { return isMusicEnabled && !isBlocked; }
    void SetIsMusicEnabled(bool value) override;
    void SetIsMutedGlobally(bool value) override;
    // Changes the sound switch only; music keeps its own.
    void ToggleSoundAvailability(bool isEnabled) override { SetIsSoundEnabled(isEnabled); }
    // The block is a single flag, but the reason is recorded on each live wrapper. Unblock with
    // the same reason, or those wrappers stay muted.
    void SetBlocked(bool blocked, std::string_view reason) override;
    bool IsBlocked() const { return isBlocked; }

    // With replaceIfExists false an existing config is kept. A limiter above zero caps how many
    // sounds of this key play at once.
    void AddSound(std::string_view key, std::shared_ptr<ISoundConfig> config, bool replaceIfExists,
                  int limiter) override;
    void AddSound(std::string_view key, std::shared_ptr<engine::AudioClip> clip, bool replaceIfExists,
                  int limiter) override;
    bool ContainsSound(std::string_view key) const override;

    // Plays at the manager's own position; the overload with a position places the sound
    // elsewhere.
    IAudioSourceWrapper* Play(std::string_view key, FinishCallback finishPlayCallback) override;
    IAudioSourceWrapper* AddSoundAndPlay(std::string_view key, std::shared_ptr<engine::AudioClip> soundClip,
                                         FinishCallback finishPlayCallback) override;
    IAudioSourceWrapper* Play(std::string_view key, engine::Vector3 position,
                              FinishCallback finishPlayCallback) override;
    IAudioSourceWrapper* PlaySoundWithFade(std::string_view key, float targetVolume, float duration,
                                           FinishCallback finishPlayCallback);
    // Fades from the current volume to zero, then queues the wrapper for removal and runs the
    // callback.
    void StopSoundWithFade(IAudioSourceWrapper* wrapper, float duration, engine::Action<> callbackSoundFinishFadeOut);

    void Pause(IAudioSourceWrapper* wrapper, std::string_view reason) override;
    void PauseAll(std::string_view reason) override;
    void Unpause(IAudioSourceWrapper* wrapper, std::string_view reason) override;
    void UnpauseAll(std::string_view reason) override;
    void Mute(IAudioSourceWrapper* wrapper, std::string_view reason) override;
    void MuteAll(std::string_view reason) override;
    void Unmute(IAudioSourceWrapper* wrapper, std::string_view reason) override;
    void UnmuteAll(std::string_view reason) override;
    bool Stop(IAudioSourceWrapper* wrapper) override;
    void StopAll() override;
    void SetMuted(IAudioSourceWrapper* wrapper, bool isMuted, std::string_view reason) override;
    void SetMutedAll(bool isMuted, std::string_view reason) override;

    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;

    // Includes wrappers queued for removal, until Update has dealt with them.
    int AliveCount() const;
    int LimitOf(std::string_view key) const;

    void Awake() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("silenceNoSoundExceptions", silenceNoSoundExceptions);
        // The visitor sees configuredSounds under the name "soundConfigs"; the private member of
        // that name is the run-time registry and is not visited.
        v("soundConfigs", configuredSounds);
        v("audioSourceWrapperPrefab", audioSourceWrapperPrefab);
        v("maxSoundsCount", maxSoundsCount);
    }

private:
    using PlayFunction = void (SoundManager::*)(AudioSourceWrapper*, float, float);
    IAudioSourceWrapper* PlaySound(std::string_view key, engine::Vector3 position, FinishCallback finishPlayCallback);
    // Stops at most one sound for the global limit and one for the key's limit, to make room for
    // one more.
    void CheckActiveSounds(std::string_view key);
    AudioSourceWrapper* InstantiateSound(std::string_view key, engine::Vector3 position, bool fadeIn,
                                         float targetVolume, float duration, FinishCallback finishPlayCallback);
    void ReadSwitches();
    General::Abstraction::IStatisticsManager* StatisticsService();
    std::vector<AudioSourceWrapper*> Alive() const;

    // What the play methods look up: filled from configuredSounds in Awake and extended by
    // AddSound.
    std::unordered_map<std::string, std::shared_ptr<SoundConfig>> soundConfigs;
    std::unordered_map<std::string, int> soundsLimiter;
    // In starting order, newest last. Entries may read null until Update clears them out.
    std::vector<engine::Ref<AudioSourceWrapper>> activeSounds;
    // Filled by Stop, by finished fade-outs and by Update itself, and emptied on each Update.
    // Duplicates are allowed.
    std::vector<engine::Ref<AudioSourceWrapper>> soundsToRemove;
    // Used only for the per-key limits. An entry may outlive its wrapper until the key is next
    // played, so check each Ref before use.
    std::unordered_map<std::string, std::vector<engine::Ref<AudioSourceWrapper>>> activeSoundsByKey;
    std::shared_ptr<General::Abstraction::IStatisticsManager> statisticsService;
    bool isSoundEnabled = true;
    bool isMusicEnabled = true;
    bool isBlocked = false;
};

// Offers the manager to the container under ISoundManager, the same interface the start-up queue
// entry below names.
inline auto DescribeType(Trellis::TypeTag<SoundManager>) {
    return Trellis::TypeSpec<SoundManager>("Modules.Sound", "SoundManager").Implements<ISoundManager>();
}

inline General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<SoundManager>) {
    return General::InitializationQueue::InitQueueServiceAttribute(21, Trellis::TypeOf<ISoundManager>(), {});
}

}  // namespace Modules::Sound
