#pragma once
#include <memory>

#include "platform/sprites/SpriteCollectionData.h"

// The engine's collection retention, for callers that may hold no collection.
class SpriteCollectionDataRetainCount {
public:
    static void AddRetain(const std::shared_ptr<engine::SpriteCollectionData>& collection, const void* sender) {
        if (collection) collection->AddRetainCount(sender);
    }
    static void RemoveRetain(const std::shared_ptr<engine::SpriteCollectionData>& collection, const void* sender) {
        if (collection) collection->RemoveRetainCount(sender);
    }
};
