/*
 * Declares the component that presents one audio source as a keyed sound. Most accessors pass
 * straight through to the source; with no source, the value getters give zero or false and the
 * setters do nothing. Mute and Pause work through lists of reasons instead, so they can be held by
 * several callers.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "audio/keyed/SoundConfig.h"
#include "framework/IAudioSourceWrapper.h"
#include "platform/core/Component.h"

namespace Modules::Sound {

class SoundManager;

// One playing keyed sound: its source, its mute and pause reasons.
class AudioSourceWrapper : public engine::Component, public IAudioSourceWrapper {
public:
    engine::Ref<engine::AudioSource> source;
    // Overwritten by Initialize; picks which of the manager's switches Unmute obeys.
    SoundType TypeOfSound = SoundType::Common;

    bool IsValid() const override { return static_cast<bool>(source); }
    bool IsDone() const override;
    const engine::Action<IAudioSourceWrapper*>& FinishPlayCallback() const override { return finishPlayCallback; }
    void SetFinishPlayCallback(engine::Action<IAudioSourceWrapper*> value) override {
        finishPlayCallback = std::move(value);
    }
    engine::AudioSource* Source() const override { return source.get(); }
    float Time() const override { return source ? source->time() : 0.0f; }
    bool IsMuted() const override { return source && source->mute(); }
    // Writes the source's flag directly and leaves mutedReasons alone, so a later Unmute can
    // overwrite it.
    void SetIsMuted(bool value) override {
        if (source) source->SetMute(value);
    }
    float Volume() const override { return source ? source->volume() : 0.0f; }
    void SetVolume(float value) override {
        if (source) source->SetVolume(value);
    }
    bool Loop() const override { return source && source->loop(); }
    void SetLoop(bool value) override {
        if (source) source->SetLoop(value);
    }
    // May return null, so callers have to check the result.
    SoundManager* Manager();

    void Initialize(const SoundConfig& config, engine::Action<IAudioSourceWrapper*> finishCallback);
    void Play();
    void Pause(std::string_view reason);
    void Unpause(std::string_view reason);
    void Mute(std::string_view reason);
    void Unmute(std::string_view reason);
    void CustomUpdate(float deltaTime);
    bool DidStart() const { return didStart; }
    const std::vector<std::string>& MutedReasons() const { return mutedReasons; }
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v("source", source);
    }

private:
    engine::Action<IAudioSourceWrapper*> finishPlayCallback;
    // Set by CustomUpdate once the source's time is above zero, and not cleared again, even by
    // another Play.
    bool didStart = false;
    // Unmute leaves the source muted until this list is empty; pausedReasons holds off Unpause in
    // the same way.
    std::vector<std::string> mutedReasons;
    std::vector<std::string> pausedReasons;
    SoundManager* soundManager = nullptr;
};

}  // namespace Modules::Sound
