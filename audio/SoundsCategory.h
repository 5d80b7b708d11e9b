#pragma once
#include <string>
#include <vector>

#include "audio/SoundItem.h"
#include "platform/core/Object.h"

class SoundsManager;
class SoundSettings;

// A named group of sound items with its own volume, below an optional
// parent category.
class SoundsCategory {
public:
    SoundsCategory() = default;
    explicit SoundsCategory(SoundsManager* manager) : soundsManager(manager) {}

    std::string Name;
    std::string parentCategoryName;
    engine::Ref<SoundSettings> SoundSettingsOverride;
    std::vector<SoundItem> AudioItems;

    float Volume() const { return volume; }
    // Only stores it: playing sounds pick it up in their next frame.
    void SetVolume(float v) { volume = v; }
    // The own volume times the linked parent's total.
    float VolumeTotal() const;
    SoundsCategory* ParentCategory();
    void SetParentCategory(SoundsCategory* parent);
    SoundsManager* GetSoundsManager() const { return soundsManager; }

    void Initialize(SoundsManager* manager);

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("volume", volume);
        v("parentCategoryName", parentCategoryName);
        v("SoundSettingsOverride", SoundSettingsOverride);
        v("AudioItems", AudioItems);
    }

private:
    bool ClosesLoop(const SoundsCategory* parent) const;

    float volume = 1.0f;
    SoundsManager* soundsManager = nullptr;
    SoundsCategory* parentCategory = nullptr;
};
