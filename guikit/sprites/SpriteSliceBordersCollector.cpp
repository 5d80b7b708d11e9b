/*
 * Looks up a sprite's slice borders in the shared settings instance, falling back to the defaults.
 */
#include "guikit/sprites/SpriteSliceBordersCollector.h"

#include "platform/resources/SettingsRegistry.h"
#include "platform/sprites/SpriteCollectionData.h"

ENGINE_REGISTER_SETTINGS(SpriteSliceBordersCollector);

SpriteSliceBorders SpriteSliceBordersCollector::GetBordersForID(const std::string& key) {
    SpriteSliceBorders found;
    if (borders.TryGetValue(key, found)) return found;
    return SpriteSliceBorders{};
}

SpriteSliceBorders SpriteSliceBordersCollector::GetSliceBordersForSrite(const engine::SpriteCollectionData& collection,
                                                                        int spriteId) {
    // A sprite "button" in collection "Common" reads "Common+button"; an id without a sprite reads
    // "Common+".
    const engine::SpriteDefinition* sprite = collection.GetSprite(spriteId);
    return Instance().GetBordersForID(collection.name() + "+" + (sprite ? sprite->name : std::string()));
}
