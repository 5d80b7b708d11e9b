/*
 * Maps the base class's Apply hooks and playback steps onto a single AudioSource that is found or
 * added on first need.
 */
#pragma once
#include "audio/SoundObject.h"
#include "platform/audio/AudioSource.h"

// A sound object that plays through one engine audio source.
class SingleSoundObject : public SoundObject {
public:
    engine::AudioSource* Source();

    void ApplySubItem() override;
    void ApplyPause() override;
    void ApplyMuteChange() override;
    void ApplyLoopChange() override;
    void ApplyPriorityChange() override;
    void ApplyVolumeChange() override;
    void ApplyPitchChange() override;
    void ApplyPanChange() override;
    void ApplySpatialBlendChange() override;
    void ApplySpreadChange() override;
    void ApplyMinDistanceChange() override;
    void ApplyMaxDistanceChange() override;
    void OnPlay() override;
    void StopSound() override;
    void Update() override;

protected:
    // Null until Source() first runs; StopSound and Update test it instead of creating the
    // component.
    engine::Ref<engine::AudioSource> source;
};
