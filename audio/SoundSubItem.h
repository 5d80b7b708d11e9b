/*
 * Holds the data of one clip variant, with its source, levels, delays and fades, as SoundsManager
 * reads it when a sound starts. The source is either a loaded clip or a link to a streamed one,
 * and SubItemType tells which by looking at those two fields. Initialize ties the variant to its
 * item.
 */
#pragma once
#include <memory>
#include <span>
#include <string>

#include "framework/assets/AssetLink.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/EnumNames.h"

class SoundItem;

// SoundsManager uses these values as indexes into its four prefab cache slots, so they must stay
// within 0 to 3.
enum class SoundClipType : int { Unknown = 0, Clip = 1, StreamingClip = 2, Native = 3 };
// The argument only selects the overload. The table is static, so the returned span stays valid.
inline std::span<const engine::EnumEntry<SoundClipType>> EnumNames(SoundClipType) {
    static constexpr engine::EnumEntry<SoundClipType> names[] = {{SoundClipType::Unknown, "Unknown"},
                                                                 {SoundClipType::Clip, "Clip"},
                                                                 {SoundClipType::StreamingClip, "StreamingClip"},
                                                                 {SoundClipType::Native, "Native"}};
    return names;
}

// One clip variant of a sound item.
class SoundSubItem {
public:
    SoundClipType subItemType = SoundClipType::Clip;  // stored only; the kind is derived
    std::shared_ptr<engine::AudioClip> clip;
    AssetLink clipref;
    float Probability = 1.0f;
    float Volume = 1.0f;
    float PitchShift = 0.0f;
    float Pan2D = 0.0f;
    float Delay = 0.0f;
    float RandomPitch = 0.0f;
    float RandomVolume = 0.0f;
    float RandomDelay = 0.0f;
    float FadeIn = 0.0f;
    float FadeOut = 0.0f;
    bool AndroidIsStreaming = false;
    SoundItem* Item = nullptr;

    SoundClipType SubItemType() const;
    // Ignores its value, because SubItemType works the kind out from clip and clipref.
    void SetSubItemType(SoundClipType) {}
    // The clip itself, else the one the link loads.
    std::shared_ptr<engine::AudioClip> Clip();
    const std::string& Name() const { return clipref.Name(); }
    float GetPitch() const;
    float SummedProbability() const { return _summedProbability; }
    void SetSummedProbability(float p) { _summedProbability = p; }
    // Keeps a plain pointer without owning it, so the item must outlive its use here or be set
    // again after it moves.
    void Initialize(SoundItem* item) { Item = item; }

    // Item and _summedProbability are left out, as they are set at run time.
    template <class V>
    void Fields(V& v) {
        v("subItemType", subItemType);
        v("clip", clip);
        v("clipref", clipref);
        v("Probability", Probability);
        v("Volume", Volume);
        v("PitchShift", PitchShift);
        v("Pan2D", Pan2D);
        v("Delay", Delay);
        v("RandomPitch", RandomPitch);
        v("RandomVolume", RandomVolume);
        v("RandomDelay", RandomDelay);
        v("FadeIn", FadeIn);
        v("FadeOut", FadeOut);
        v("AndroidIsStreaming", AndroidIsStreaming);
    }

private:
    // Stays negative until SetSummedProbability is called.
    float _summedProbability = -1.0f;
};
