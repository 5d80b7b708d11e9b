/*
 * Plays sounds by key. Awake copies the configured sounds into the registry; playing a key makes
 * room under the limits, creates a wrapper from the prefab and files it in activeSounds and
 * activeSoundsByKey. Stopping or finishing only queues a wrapper in soundsToRemove; Update then
 * takes it out of activeSounds, runs its finish callback and destroys its object, so Update has to
 * keep running. The switches and the blocked flag act both on live wrappers and on those created
 * later.
 */
#include "audio/keyed/SoundManager.h"

#include <algorithm>

#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace Modules::Sound {

ENGINE_REGISTER_COMPONENT(SoundManager);
INIT_QUEUE_REGISTER_SERVICE(SoundManager);

// [SECTION] Start-up

void SoundManager::Awake() {
    SingletonBehaviour::Awake();
    // Each config is copied into its own shared object, so changes to the registry leave
    // configuredSounds as it was set.
    for (auto& [key, config] : configuredSounds) soundConfigs[key] = std::make_shared<SoundConfig>(config);
    ReadSwitches();
}

General::Abstraction::IStatisticsManager* SoundManager::StatisticsService() {
    // Looked up on demand and tried again on each call while it is still null.
    if (!statisticsService)
        statisticsService = General::Services::GetService<General::Abstraction::IStatisticsManager>();
    return statisticsService.get();
}

void SoundManager::ReadSwitches() {
    auto* stats = StatisticsService();
    // Without a statistics service both switches come on. Going through the setters, not the
    // fields, also brings sounds already alive into line.
    SetIsSoundEnabled(stats ? stats->IsSoundEnabled() : true);
    SetIsMusicEnabled(stats ? stats->IsMusicEnabled() : true);
}

void SoundManager::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onCompleteCallback,
                                    ErrorCallback) {
    // Reads the switches again, since the statistics service may not have been there yet in Awake.
    // Nothing here waits, so completion is reported at once.
    ReadSwitches();
    if (onCompleteCallback) onCompleteCallback();
}

// [SECTION] Switches

std::vector<AudioSourceWrapper*> SoundManager::Alive() const {
    // Builds a separate list of plain pointers, leaving out Refs whose wrapper is gone. Wrappers
    // queued for removal are still included until Update handles them.
    std::vector<AudioSourceWrapper*> out;
    for (const auto& w : activeSounds) {
        if (AudioSourceWrapper* p = w.get()) out.push_back(p);
    }
    return out;
}

void SoundManager::SetIsSoundEnabled(bool value) {
    isSoundEnabled = value;
    for (AudioSourceWrapper* w : Alive()) {
        // Uses IsSoundEnabled() rather than value so that sounds stay muted while blocked: value
        // true with isBlocked true still mutes. The empty reason adds no entry, so a wrapper muted
        // for a named reason stays muted when the switch comes on.
        if (w->TypeOfSound == SoundType::Common) SetMuted(w, !IsSoundEnabled(), {});
    }
}

void SoundManager::SetIsMusicEnabled(bool value) {
    isMusicEnabled = value;
    for (AudioSourceWrapper* w : Alive()) {
        if (w->TypeOfSound == SoundType::Music) SetMuted(w, !IsMusicEnabled(), {});
    }
}

// Muting leaves both stored switches untouched, which lets the other path restore from them: with
// sound on and music off, only Common sounds come back.
void SoundManager::SetIsMutedGlobally(bool value) {
    if (value) {
        SetMutedAll(true, {});
        return;
    }
    SetIsSoundEnabled(isSoundEnabled);
    SetIsMusicEnabled(isMusicEnabled);
}

void SoundManager::SetBlocked(bool blocked, std::string_view reason) {
    // The flag has to change before UnmuteAll: each wrapper's Unmute asks the manager whether its
    // type is enabled, and that answer includes isBlocked. Set afterwards, the wrappers would stay
    // muted.
    isBlocked = blocked;
    if (blocked) {
        MuteAll(reason);
    } else {
        UnmuteAll(reason);
    }
}

// [SECTION] Registry

void SoundManager::AddSound(std::string_view key, std::shared_ptr<ISoundConfig> config, bool replaceIfExists,
                            int limiter) {
    // A null config, or one of another ISoundConfig class, is ignored together with its limiter.
    auto own = std::dynamic_pointer_cast<SoundConfig>(config);
    if (!own) return;
    const std::string k(key);
    if (!soundConfigs.contains(k) || replaceIfExists) soundConfigs[k] = std::move(own);
    // Stored even when the existing config was kept. Zero or less leaves an earlier limit in place
    // rather than clearing it.
    if (limiter > 0) soundsLimiter[k] = limiter;
}

void SoundManager::AddSound(std::string_view key, std::shared_ptr<engine::AudioClip> clip, bool replaceIfExists,
                            int limiter) {
    auto config = std::make_shared<SoundConfig>();
    config->Initialize(std::move(clip));
    AddSound(key, std::static_pointer_cast<ISoundConfig>(config), replaceIfExists, limiter);
}

bool SoundManager::ContainsSound(std::string_view key) const { return soundConfigs.contains(std::string(key)); }

// Zero stands for no limit.
int SoundManager::LimitOf(std::string_view key) const {
    auto it = soundsLimiter.find(std::string(key));
    return it == soundsLimiter.end() ? 0 : it->second;
}

int SoundManager::AliveCount() const { return static_cast<int>(Alive().size()); }

// [SECTION] Playback

IAudioSourceWrapper* SoundManager::Play(std::string_view key, FinishCallback finishPlayCallback) {
    return PlaySound(key, transform()->position(), std::move(finishPlayCallback));
}

IAudioSourceWrapper* SoundManager::Play(std::string_view key, engine::Vector3 position,
                                        FinishCallback finishPlayCallback) {
    return PlaySound(key, position, std::move(finishPlayCallback));
}

IAudioSourceWrapper* SoundManager::AddSoundAndPlay(std::string_view key, std::shared_ptr<engine::AudioClip> soundClip,
                                                   FinishCallback finishPlayCallback) {
    // The clip matters only for a key not yet registered; a known key plays with the config it
    // already has.
    if (!ContainsSound(key)) AddSound(key, std::move(soundClip), false, 0);
    return PlaySound(key, transform()->position(), std::move(finishPlayCallback));
}

IAudioSourceWrapper* SoundManager::PlaySound(std::string_view key, engine::Vector3 position,
                                             FinishCallback finishPlayCallback) {
    // Room is made before the new wrapper exists. Both limits stop the newest sound, so checking
    // afterwards would pick the one just started.
    CheckActiveSounds(key);
    return InstantiateSound(key, position, false, 1.0f, 0.0f, std::move(finishPlayCallback));
}

void SoundManager::CheckActiveSounds(std::string_view key) {
    const int alive = AliveCount();
    // With maxSoundsCount 10 and 10 alive, 10 < 11 holds and one sound is stopped; with 9 alive,
    // 10 < 10 does not. The search runs from the back, where the newest sounds are.
    if (maxSoundsCount < alive + 1) {
        for (auto it = activeSounds.rbegin(); it != activeSounds.rend(); ++it) {
            if (it->get()) {
                Stop(it->get());
                break;
            }
        }
    }
    auto list = activeSoundsByKey.find(std::string(key));
    if (list == activeSoundsByKey.end()) return;
    auto& wrappers = list->second;
    // Update does not touch the per-key lists, so dead entries are dropped here, before the count.
    std::erase_if(wrappers, [](const engine::Ref<AudioSourceWrapper>& w) { return !w || !w->IsValid(); });
    const int limit = LimitOf(key);
    // The same test for one key: limit 2 with 2 live wrappers gives 2 < 3, so the newest stops. As
    // the limit is at least 1, the test can hold only when the list is not empty, which back()
    // needs.
    if (limit > 0 && limit < static_cast<int>(wrappers.size()) + 1) {
        AudioSourceWrapper* last = wrappers.back().get();
        // Stop only queues the wrapper, so it has to leave this list now or it would count again
        // if the key were played once more before Update.
        wrappers.pop_back();
        Stop(last);
    }
}

AudioSourceWrapper* SoundManager::InstantiateSound(std::string_view key, engine::Vector3 position, bool fadeIn,
                                                   float targetVolume, float duration,
                                                   FinishCallback finishPlayCallback) {
    const std::string k(key);
    auto it = soundConfigs.find(k);
    if (it == soundConfigs.end()) {
        // An unknown key is an error unless silenced, and then callers get null.
        if (silenceNoSoundExceptions) return nullptr;
        throw engine::KeyNotFoundException("Sound with key " + k + " not found");
    }
    const SoundConfig& config = *it->second;
    // When silenced, a config without a clip is let through and still gets a wrapper.
    if (!config.clip && !silenceNoSoundExceptions) {
        throw engine::NullReferenceException("SoundConfig with key " + k + " has no sound");
    }
    engine::GameObject* go = audioSourceWrapperPrefab.Instantiate(transform());
    AudioSourceWrapper* wrapper = go ? go->GetComponent<AudioSourceWrapper>() : nullptr;
    if (!wrapper) return nullptr;
    go->transform()->SetPosition(position);
    wrapper->Initialize(config, finishPlayCallback);
    const bool on = config.soundType == SoundType::Music ? IsMusicEnabled() : IsSoundEnabled();
    // Muted directly, without a reason, so that turning the switch on or lifting the block can
    // make this sound audible again.
    wrapper->SetIsMuted(!on);

    if (fadeIn) {
        // The tween may outlast the wrapper, so its callbacks go through a Ref and check it.
        engine::Ref<AudioSourceWrapper> self(wrapper);
        // Progress runs from 0 to 1 and scales the target: with targetVolume 0.8, halfway gives
        // 0.4. Unscaled time keeps the fade going when game time is slowed or stopped.
        engine::Tween::Float(0.0f, 1.0f, duration,
                             [self, targetVolume](float t) {
                                 if (AudioSourceWrapper* w = self.get()) w->SetVolume(targetVolume * t);
                             })
            .SetUnscaledTime()
            .SetTarget(wrapper)
            .OnComplete([self, finishPlayCallback] {
                if (AudioSourceWrapper* w = self.get(); w && finishPlayCallback) finishPlayCallback(w);
            });
    }
    wrapper->Play();
    // activeSounds serves Update and the global limit, the per-key list only the key's own limit.
    // New wrappers go to the end of both, and CheckActiveSounds relies on that order to find the
    // newest.
    activeSounds.emplace_back(wrapper);
    activeSoundsByKey[k].emplace_back(wrapper);
    return wrapper;
}

IAudioSourceWrapper* SoundManager::PlaySoundWithFade(std::string_view key, float targetVolume, float duration,
                                                     FinishCallback finishPlayCallback) {
    CheckActiveSounds(key);
    return InstantiateSound(key, transform()->position(), true, targetVolume, duration, std::move(finishPlayCallback));
}

void SoundManager::StopSoundWithFade(IAudioSourceWrapper* wrapper, float duration,
                                     engine::Action<> callbackSoundFinishFadeOut) {
    auto* w = dynamic_cast<AudioSourceWrapper*>(wrapper);
    // Null, a wrapper of another class or a destroyed one ends here, and the fade-out callback is
    // then not called.
    if (!w || w->IsDestroyed()) return;
    const float start = w->Volume();
    engine::Ref<AudioSourceWrapper> self(w);
    engine::Tween::Float(0.0f, 1.0f, duration,
                         [self, start](float t) {
                             // Falls in a straight line from the volume at the time of the call:
                             // from 0.6, halfway gives 0.3 and the end gives 0.
                             if (AudioSourceWrapper* p = self.get()) p->SetVolume(start + (0.0f - start) * t);
                         })
        .SetUnscaledTime()
        .SetTarget(w)
        .OnComplete([this, self, callbackSoundFinishFadeOut] {
            // The wrapper is only queued here, so the callback below runs before the wrapper's own
            // finish callback, which waits for Update. The one below runs even if the wrapper has
            // gone in the meantime.
            if (AudioSourceWrapper* p = self.get()) soundsToRemove.emplace_back(p);
            if (callbackSoundFinishFadeOut) callbackSoundFinishFadeOut();
        });
}

// [SECTION] Control

void SoundManager::Pause(IAudioSourceWrapper* wrapper, std::string_view reason) {
    // The cast gives null for a null wrapper or one of another class, and the call is then
    // ignored; the other single-wrapper controls do the same.
    if (auto* w = dynamic_cast<AudioSourceWrapper*>(wrapper)) w->Pause(reason);
}
void SoundManager::PauseAll(std::string_view reason) {
    for (AudioSourceWrapper* w : Alive()) w->Pause(reason);
}
void SoundManager::Unpause(IAudioSourceWrapper* wrapper, std::string_view reason) {
    if (auto* w = dynamic_cast<AudioSourceWrapper*>(wrapper)) w->Unpause(reason);
}
void SoundManager::UnpauseAll(std::string_view reason) {
    for (AudioSourceWrapper* w : Alive()) w->Unpause(reason);
}
void SoundManager::Mute(IAudioSourceWrapper* wrapper, std::string_view reason) {
    if (auto* w = dynamic_cast<AudioSourceWrapper*>(wrapper)) w->Mute(reason);
}
void SoundManager::MuteAll(std::string_view reason) {
    for (AudioSourceWrapper* w : Alive()) w->Mute(reason);
}
void SoundManager::Unmute(IAudioSourceWrapper* wrapper, std::string_view reason) {
    if (auto* w = dynamic_cast<AudioSourceWrapper*>(wrapper)) w->Unmute(reason);
}
void SoundManager::UnmuteAll(std::string_view reason) {
    for (AudioSourceWrapper* w : Alive()) w->Unmute(reason);
}
void SoundManager::SetMuted(IAudioSourceWrapper* wrapper, bool isMuted, std::string_view reason) {
    if (isMuted) {
        Mute(wrapper, reason);
    } else {
        Unmute(wrapper, reason);
    }
}
void SoundManager::SetMutedAll(bool isMuted, std::string_view reason) {
    for (AudioSourceWrapper* w : Alive()) SetMuted(w, isMuted, reason);
}

// True means the wrapper was active and is now queued, not that it has gone: its source is left
// running until Update destroys the object.
bool SoundManager::Stop(IAudioSourceWrapper* wrapper) {
    auto* w = dynamic_cast<AudioSourceWrapper*>(wrapper);
    if (!w || w->IsDestroyed()) return false;
    const bool alive = std::any_of(activeSounds.begin(), activeSounds.end(),
                                   [w](const engine::Ref<AudioSourceWrapper>& r) { return r.get() == w; });
    if (!alive) return false;
    soundsToRemove.emplace_back(w);
    return true;
}

void SoundManager::StopAll() {
    for (AudioSourceWrapper* w : Alive()) Stop(w);
}

// [SECTION] Frame

void SoundManager::Update() {
    bool anyGone = false;
    for (std::size_t i = 0; i < activeSounds.size(); ++i) {
        AudioSourceWrapper* w = activeSounds[i].get();
        if (!w) {
            anyGone = true;
            continue;
        }
        // Has to come before IsDone, which depends on the start flag this call may set.
        w->CustomUpdate(engine::Time::deltaTime());
        if (w->IsDone()) soundsToRemove.emplace_back(w);
    }
    std::vector<engine::Ref<AudioSourceWrapper>> removing;
    // A finish callback may call Stop, which appends to soundsToRemove. Working on a swapped-out
    // list keeps this loop valid and leaves such entries for the next Update.
    removing.swap(soundsToRemove);
    for (const auto& r : removing) {
        AudioSourceWrapper* w = r.get();
        if (!w) continue;
        auto it = std::find_if(activeSounds.begin(), activeSounds.end(),
                               [w](const engine::Ref<AudioSourceWrapper>& a) { return a.get() == w; });
        // A wrapper can be queued twice, for instance by Stop and by IsDone in the same frame. The
        // second entry is no longer found in activeSounds, so the callback and the destruction
        // happen once.
        if (it == activeSounds.end()) continue;
        // Erased before the callback, which may start a new sound: that would change activeSounds
        // and invalidate the iterator, and this finished wrapper would still count towards the
        // global limit.
        activeSounds.erase(it);
        // Runs before Destroy so that the callback receives a wrapper that still exists.
        if (w->FinishPlayCallback()) w->FinishPlayCallback()(w);
        engine::Object::Destroy(w->gameObject());
    }
    if (anyGone) std::erase_if(activeSounds, [](const engine::Ref<AudioSourceWrapper>& a) { return !a; });
}

}  // namespace Modules::Sound
