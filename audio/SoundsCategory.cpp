#include "audio/SoundsCategory.h"

#include "audio/SoundsManager.h"
#include "framework/CustomDebug.h"

float SoundsCategory::VolumeTotal() const { return parentCategory ? volume * parentCategory->VolumeTotal() : volume; }

SoundsCategory* SoundsCategory::ParentCategory() {
    if (parentCategoryName.empty()) return nullptr;
    if (parentCategory) return parentCategory;
    if (!soundsManager) {
        CustomDebug::LogWarning("_audioController == null");
        return nullptr;
    }
    SoundsCategory* parent = soundsManager->GetCategory(parentCategoryName);
    if (!parent || ClosesLoop(parent)) return nullptr;
    parentCategory = parent;
    return parentCategory;
}

void SoundsCategory::SetParentCategory(SoundsCategory* parent) {
    if (parent && ClosesLoop(parent)) return;
    parentCategory = parent;
    parentCategoryName = parent ? parent->Name : std::string();
}

// Links are only ever made through here, so every linked chain is finite and
// a loop in the data is caught at the link that would close it.
bool SoundsCategory::ClosesLoop(const SoundsCategory* parent) const {
    for (const SoundsCategory* c = parent; c; c = c->parentCategory) {
        if (c != this) continue;
        CustomDebug::LogError("Sound category \"" + Name + "\" can't have \"" + parent->Name +
                              "\" as parent: the parents would form a loop");
        return true;
    }
    return false;
}

void SoundsCategory::Initialize(SoundsManager* manager) {
    soundsManager = manager;
    for (SoundItem& item : AudioItems) item.Initialize(this);
}
