/*
 * Forwards parameter changes to an AudioSource and reads its playing state back. The base setters
 * store a value before calling the matching hook, so the hooks here read the new value through the
 * getters. Update copies the source's state into isPlaying, which the base class uses to decide
 * when the sound is finished.
 */
#include "audio/SingleSoundObject.h"

#include "audio/SoundSubItem.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SingleSoundObject);

engine::AudioSource* SingleSoundObject::Source() {
    // An existing component is reused before one is added, and the result is cached for later
    // calls.
    if (!source) {
        auto* s = GetComponent<engine::AudioSource>();
        if (!s) s = gameObject()->AddComponent<engine::AudioSource>();
        source = s;
    }
    return source.get();
}

void SingleSoundObject::ApplySubItem() { Source()->SetClip(subItem ? subItem->clip : nullptr); }
void SingleSoundObject::ApplyPause() {
    if (isPaused) {
        Source()->Pause();
    } else {
        Source()->UnPause();
        // A paused source reads as not playing; without this the object
        // would look finished until its next update.
        isPlaying = Source()->isPlaying();
    }
}
void SingleSoundObject::ApplyMuteChange() { Source()->SetMute(Mute()); }
void SingleSoundObject::ApplyLoopChange() { Source()->SetLoop(Loop()); }
void SingleSoundObject::ApplyPriorityChange() { Source()->SetPriority(Priority()); }
void SingleSoundObject::ApplyVolumeChange() { Source()->SetVolume(TotalVolume()); }
void SingleSoundObject::ApplyPitchChange() { Source()->SetPitch(Pitch()); }
void SingleSoundObject::ApplyPanChange() { Source()->SetPanStereo(Pan()); }
void SingleSoundObject::ApplySpatialBlendChange() { Source()->SetSpatialBlend(SpatialBlend()); }
void SingleSoundObject::ApplySpreadChange() { Source()->SetSpread(Spread()); }
void SingleSoundObject::ApplyMinDistanceChange() { Source()->SetMinDistance(MinDistance()); }
void SingleSoundObject::ApplyMaxDistanceChange() { Source()->SetMaxDistance(MaxDistance()); }
void SingleSoundObject::OnPlay() { Source()->Play(); }

void SingleSoundObject::StopSound() {
    // Uses the cached reference rather than Source(), so stopping an object that never needed its
    // source does not add one.
    if (engine::AudioSource* s = source.get()) {
        s->SetClip(nullptr);
        s->Stop();
    }
    SoundObject::StopSound();
}

void SingleSoundObject::Update() {
    // Read before the base update, whose timers may begin playback and set isPlaying to true; the
    // reverse order would overwrite that.
    if (engine::AudioSource* s = source.get()) isPlaying = s->isPlaying();
    SoundObject::Update();
}
