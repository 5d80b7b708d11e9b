/*
 * Hands out the templates a run and the bat shop are built from. InitializeTemplates copies the
 * designer lists into working lists and records the kind of each obstacle; the character factories
 * and the obstacle lookup read only those working lists, so it has to run first. The scroll item
 * factories read the designer fields directly and do not depend on it.
 */
#include "progression/ContentManager.h"

#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "framework/CustomDebug.h"
#include "framework/utilities/ArrayExtension.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "screens/GUIScrollItem.h"
#include "screens/GUIScrollOfferWallItem.h"
#include "world/ObstacleGeneral.h"

ENGINE_REGISTER_COMPONENT(ContentManager);

void ContentManager::InitializeTemplates() {
    currentFlyingCharactersTemplates = flyingCharacters;
    currentBeatingCharactersTemplates = beatingCharacters;
    currentDeadFlyingCharacterTemplate = deadFlyingCharacter;
    currentObstaclesTemplates = obstacles;
    // The kinds are rebuilt from scratch in the same order as the templates, so index i means the
    // same obstacle in both lists. Without the clear, a second call would append to the old kinds
    // and shift the pairing.
    currentObstaclesTypes.clear();
    for (const auto& obstacle : currentObstaclesTemplates) currentObstaclesTypes.push_back(ObstacleTypeOf(obstacle));
}

// Only the first template is ever used; further entries in the list have no effect here.
FlyingCharacter* ContentManager::CreateFlyingCharacter() {
    if (currentFlyingCharactersTemplates.empty()) {
        CustomDebug::LogError("List with flying characters is empty!");
        return nullptr;
    }
    return currentFlyingCharactersTemplates.front().Instantiate<FlyingCharacter>();
}

BeatingCharacter* ContentManager::CreateBeatingCharacter() {
    if (currentBeatingCharactersTemplates.empty()) {
        CustomDebug::LogError("List with beating characters is empty!");
        return nullptr;
    }
    return currentBeatingCharactersTemplates.front().Instantiate<BeatingCharacter>();
}

// Gathers the matching templates first and then draws among them, so other kinds do not affect the
// draw. Asking for None matches the templates whose kind could not be read.
engine::TemplateRef ContentManager::ObstacleTemplateByType(ObstacleType type) const {
    std::vector<engine::TemplateRef> ofType;
    for (std::size_t i = 0; i < currentObstaclesTemplates.size(); ++i) {
        if (currentObstaclesTypes[i] == type) ofType.push_back(currentObstaclesTemplates[i]);
    }
    return ArrayExtension::RandomObject(ofType);
}

GUIScrollItem* ContentManager::CreateScrollItemByBitUnlockType(BitUnlockType type) {
    // The first entry with the type wins, so a duplicate later in the list is never reached.
    for (const auto& info : scrollItemsInfo) {
        if (info.bitUnlockType == type) return info.scrollItem.Instantiate<GUIScrollItem>();
    }
    CustomDebug::LogError("Can not find scroll item for " + engine::EnumToString(type) + " type!");
    return nullptr;
}

GUIScrollOfferWallItem* ContentManager::CreateScrollOfferWallItem() {
    if (scrollOfferWallItem.empty()) {
        CustomDebug::LogError("Scroll item for OfferWall doesn't exist!");
        return nullptr;
    }
    return scrollOfferWallItem.Instantiate<GUIScrollOfferWallItem>();
}

ObstacleType ContentManager::ObstacleTypeOf(const engine::TemplateRef& obstacleTemplate) {
    const engine::Template* source = obstacleTemplate.Get();
    // An unset or unresolved reference counts as None and still takes its place in the list of
    // kinds.
    if (!source) return ObstacleType::None;
    // Each obstacle kind derives ObstacleGeneral and names its kind in the
    // template's data, so the field is read without making a copy.
    for (const auto& component : source->data()->root.components) {
        auto it = component.fields.find(ObstacleGeneral::ObstacleTypeField);
        // Components without the field, or with a value that is not text, are passed over. A name
        // that is not in the enum's table does not end the search either; the next component is
        // tried.
        if (it == component.fields.end() || !it->is_string()) continue;
        if (auto type = engine::EnumFromString<ObstacleType>(it->get<std::string>())) return *type;
    }
    return ObstacleType::None;
}
