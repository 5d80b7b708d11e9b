/*
 * Derives a variant's clip kind from which source is set and computes its pitch factor.
 */
#include "audio/SoundSubItem.h"

#include "audio/SoundUtility.h"
#include "platform/core/Random.h"

SoundClipType SoundSubItem::SubItemType() const {
    if (clip) return SoundClipType::Clip;
    if (!clipref.StreamingAssetPath().empty()) return SoundClipType::StreamingClip;
    return SoundClipType::Unknown;
}

std::shared_ptr<engine::AudioClip> SoundSubItem::Clip() {
    if (SubItemType() == SoundClipType::Clip) return clip;
    // Streamed variants load their clip through the buffer, not here.
    return nullptr;
}

// PitchShift 12 gives factor 2. RandomPitch 2 multiplies in a fresh draw between -2 and 2
// semitones, so repeated calls can differ.
float SoundSubItem::GetPitch() const {
    float pitch = SoundUtility::TransformPitch(PitchShift);
    if (RandomPitch != 0.0f) pitch *= SoundUtility::TransformPitch(engine::Random::Range(-RandomPitch, RandomPitch));
    return pitch;
}
