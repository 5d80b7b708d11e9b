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
    parentCategory = soundsManager->GetCategory(parentCategoryName);
    return parentCategory;
}

void SoundsCategory::SetParentCategory(SoundsCategory* parent) {
    parentCategory = parent;
    parentCategoryName = parent ? parent->Name : std::string();
}

void SoundsCategory::Initialize(SoundsManager* manager) {
    soundsManager = manager;
    for (SoundItem& item : AudioItems) item.Initialize(this);
}
