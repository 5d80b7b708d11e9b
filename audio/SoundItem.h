/*
 * Holds a sound's settings together with the state of its variant picking. Fields passes the
 * settings to a visitor by name and leaves out lastChosen, lastPlayedTime and category. Initialize
 * sets the category and the running sums, so it has to run before weighted picks and before
 * Category() is used.
 */
#pragma once
#include <span>
#include <string>
#include <vector>

#include "audio/SoundSubItem.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"

class SoundsCategory;
class SoundSettings;

// The numeric values matter: ChooseSubItems answers a value above 4 with the first variant, so a
// mode added at the end needs that check changed too.
enum class SoundPickSubItemMode : int {
    Disabled = 0,
    Random = 1,
    RandomNotSameTwice = 2,
    Sequence = 3,
    // ChooseSubItems steps through the variants for this mode just as for Sequence, returning one
    // per call.
    Simultaneously = 4
};
// The unnamed argument selects the overload; the table is static, so the returned span stays
// valid.
inline std::span<const engine::EnumEntry<SoundPickSubItemMode>> EnumNames(SoundPickSubItemMode) {
    static constexpr engine::EnumEntry<SoundPickSubItemMode> names[] = {
        {SoundPickSubItemMode::Disabled, "Disabled"},
        {SoundPickSubItemMode::Random, "Random"},
        {SoundPickSubItemMode::RandomNotSameTwice, "RandomNotSameTwice"},
        {SoundPickSubItemMode::Sequence, "Sequence"},
        {SoundPickSubItemMode::Simultaneously, "Simultaneously"}};
    return names;
}

enum class SoundLoopMode : int { DoNotLoop = 0, LoopSubitem = 1, LoopSequence = 2 };
inline std::span<const engine::EnumEntry<SoundLoopMode>> EnumNames(SoundLoopMode) {
    static constexpr engine::EnumEntry<SoundLoopMode> names[] = {{SoundLoopMode::DoNotLoop, "DoNotLoop"},
                                                                 {SoundLoopMode::LoopSubitem, "LoopSubitem"},
                                                                 {SoundLoopMode::LoopSequence, "LoopSequence"}};
    return names;
}

// A sound the game plays by its name, with its clip variants and the rules
// for starting them.
class SoundItem {
public:
    std::string Name;
    SoundLoopMode Loop = SoundLoopMode::DoNotLoop;
    bool DestroyOnLoad = true;
    // Multiplied with the manager's and the category's volume into the playing object's master
    // volume.
    float Volume = 1.0f;
    SoundPickSubItemMode SubItemPickMode = SoundPickSubItemMode::RandomNotSameTwice;
    int MaxInstanceCount = 0;
    bool SkipWhenExeeded = false;
    float Delay = 0.0f;
    // Playing time in seconds after which a SoundObject starts this item again and stops itself
    // with the variant's fade-out; 0 or less turns that off.
    float OverlapTime = 0.0f;
    float MinTimeBetweenPlays = 0.05f;
    bool overrideAudioSourceSettings = false;
    float audioSource_MinDistance = 1.0f;
    float audioSource_MaxDistance = 500.0f;
    float delayBetweenSubItemsInSequence = -1.0f;
    engine::Ref<SoundSettings> SoundSettingsOverride;
    // ChooseSubItems returns pointers into this vector, so resizing it can leave them dangling.
    std::vector<SoundSubItem> subItems;
    // -1 means nothing is picked yet: a sequence then starts at 0 and the no-repeat draw excludes
    // nothing.
    int lastChosen = -1;
    double lastPlayedTime = -1.0;

    SoundsCategory* Category() const { return category; }

    void ComputeNormalizedProbability();
    void Initialize(SoundsCategory* owner);
    void ResetLastChosen() { lastChosen = -1; }
    // The variant the mode picks (stored in lastChosen), or null.
    SoundSubItem* ChooseSubItems(SoundPickSubItemMode pickMode);
    int ChooseRandomSubitem(bool allowSameElementTwiceInRow) const;

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Loop", Loop);
        v("DestroyOnLoad", DestroyOnLoad);
        v("Volume", Volume);
        v("SubItemPickMode", SubItemPickMode);
        v("MaxInstanceCount", MaxInstanceCount);
        v("SkipWhenExeeded", SkipWhenExeeded);
        v("Delay", Delay);
        v("OverlapTime", OverlapTime);
        v("MinTimeBetweenPlays", MinTimeBetweenPlays);
        v("overrideAudioSourceSettings", overrideAudioSourceSettings);
        v("audioSource_MinDistance", audioSource_MinDistance);
        v("audioSource_MaxDistance", audioSource_MaxDistance);
        v("delayBetweenSubItemsInSequence", delayBetweenSubItemsInSequence);
        v("SoundSettingsOverride", SoundSettingsOverride);
        v("subItems", subItems);
    }

private:
    // Not owned; null until Initialize.
    SoundsCategory* category = nullptr;
};
