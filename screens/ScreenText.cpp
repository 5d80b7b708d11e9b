/*
 * Fills text templates, looks up localized strings, formats numbers and switches sprites, leaving
 * the text or sprite as it was when the tag or picture is not found.
 */
#include "screens/ScreenText.h"

#include "guikit/LocalisationManager.h"
#include "platform/format/Format.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/SpriteCollectionData.h"

namespace ScreenText {

std::string ReplaceTag(std::string text, std::string_view tag, std::string_view value) {
    if (tag.empty()) return text;
    // The search resumes behind the inserted value, so replacing "{0}" with "{0}!" ends instead of
    // expanding its own result forever.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size())) {
        text.replace(at, tag.size(), value);
    }
    return text;
}

std::string Localized(std::string_view key) {
    LocalisationManager* localisation = LocalisationManager::InstanceIfExist();
    return localisation ? localisation->GetTextByKey(key) : std::string(key);
}

std::string PlainNumber(float value) { return engine::ToString(value); }

void SetSpriteIfKnown(engine::BaseSprite* sprite, const std::string& name) {
    if (!sprite || name.empty()) return;
    const auto& sheet = sprite->collection();
    if (sheet && sheet->GetSpriteIdByName(name) >= 0) sprite->SetSprite(name);
}

}  // namespace ScreenText
