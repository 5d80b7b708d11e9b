/*
 * Drives one audio source for the keyed sound manager: copies a config onto it, plays it, and
 * keeps mute and pause reasons so that several callers can hold it silent or still at once.
 * CustomUpdate has to run each frame, since it records that playback has moved past zero, and
 * IsDone needs that record to tell a finished sound from one not yet begun.
 */
#include "audio/keyed/AudioSourceWrapper.h"

#include <algorithm>

#include "audio/keyed/SoundManager.h"
#include "framework/Services.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::Sound {

ENGINE_REGISTER_COMPONENT(AudioSourceWrapper);

bool AudioSourceWrapper::IsDone() const { return source && !source->loop() && didStart && source->time() <= 0.0f; }

SoundManager* AudioSourceWrapper::Manager() {
    // Kept after the first successful lookup: the registered service if it is of this class, else
    // the singleton instance.
    if (!soundManager) {
        soundManager = dynamic_cast<SoundManager*>(General::Services::SoundManager().get());
        if (!soundManager) soundManager = SoundManager::Instance();
    }
    return soundManager;
}

void AudioSourceWrapper::Initialize(const SoundConfig& config, engine::Action<IAudioSourceWrapper*> finishCallback) {
    TypeOfSound = config.soundType;
    if (engine::AudioSource* s = source.get()) {
        s->SetClip(config.clip);
        s->SetOutputAudioMixerGroup(config.outputGroup);
        s->SetLoop(config.loop);
        s->SetPriority(config.priority);
        s->SetVolume(config.volume);
        s->SetPitch(config.pitch);
        s->SetPanStereo(config.stereoPan);
        s->SetSpatialBlend(config.spatialBlend);
        s->SetDopplerLevel(config.dopplerLevel);
        s->SetSpread(static_cast<float>(config.spread));
        s->SetRolloffMode(config.rolloffMode);
        s->SetMinDistance(config.minDistance);
        s->SetMaxDistance(config.maxDistance);
    }
    finishPlayCallback = std::move(finishCallback);
}

void AudioSourceWrapper::Play() {
    if (source) source->Play();
}

void AudioSourceWrapper::Pause(std::string_view reason) {
    // The same reason can be listed twice; Unpause erases every copy of it.
    if (!reason.empty()) pausedReasons.emplace_back(reason);
    if (source) source->Pause();
}

void AudioSourceWrapper::Unpause(std::string_view reason) {
    if (!reason.empty()) std::erase(pausedReasons, reason);
    if (pausedReasons.empty() && source) source->UnPause();
}

void AudioSourceWrapper::Mute(std::string_view reason) {
    // An empty reason mutes without leaving an entry, so it cannot hold off a later Unmute.
    if (!reason.empty()) mutedReasons.emplace_back(reason);
    if (source) source->SetMute(true);
}

void AudioSourceWrapper::Unmute(std::string_view reason) {
    if (!reason.empty()) std::erase(mutedReasons, reason);
    if (!mutedReasons.empty() || !source) return;
    // Lifting the last reason does not force the sound on: the manager's switch for this type
    // decides, and without a manager the sound becomes audible.
    SoundManager* m = Manager();
    const bool on = !m || (TypeOfSound == SoundType::Music ? m->IsMusicEnabled() : m->IsSoundEnabled());
    source->SetMute(!on);
}

void AudioSourceWrapper::CustomUpdate(float) {
    if (source && source->time() > 0.0f) didStart = true;
}

std::string AudioSourceWrapper::ToString() const {
    engine::AudioSource* s = source.get();
    const std::string clipName = s && s->clip() ? s->clip()->name() : "null";
    const bool playing = s && s->isPlaying();
    const bool looping = s && s->loop();
    return "[AudioSourceWrapper] clip = " + clipName + "; isPlaying = " + (playing ? "True" : "False") +
           "; loop = " + (looping ? "True" : "False");
}

}  // namespace Modules::Sound
