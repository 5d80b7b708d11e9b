/*
 * Holds the slice borders of sprites in one shared settings object. The static lookup builds the
 * key from a collection and sprite id, then asks the instance for it.
 */
#pragma once
#include <string>

#include "framework/ScriptableSingleton.h"
#include "framework/serialization/SerializableDictionary.h"

namespace engine {
class SpriteCollectionData;
}

// A default-constructed value doubles as the answer for a missing key.
struct SpriteSliceBorders {
    float borderTop = 0.5f;
    float borderBottom = 0.5f;
    float borderLeft = 0.5f;
    float borderRight = 0.5f;

    template <class V>
    void Fields(V& v) {
        // The visitor gets each name as a string beside its member, so renaming one changes what
        // the visitor sees.
        v("borderTop", borderTop);
        v("borderBottom", borderBottom);
        v("borderLeft", borderLeft);
        v("borderRight", borderRight);
    }
};

// Slice borders per sprite, keyed by collection name + "+" + sprite name.
class SpriteSliceBordersCollector : public ScriptableSingleton<SpriteSliceBordersCollector> {
public:
    using NameToBorderPair = Modules::General::SerializablePair<std::string, SpriteSliceBorders>;
    using NameToBorderDictionary =
        Modules::General::SerializableDictionary<std::string, SpriteSliceBorders, NameToBorderPair>;

    NameToBorderDictionary borders;

    template <class V>
    void Fields(V& v) {
        v("borders", borders);
    }

    // Default borders (0.5 each) for a key without any.
    SpriteSliceBorders GetBordersForID(const std::string& key);
    // Goes through Instance(), so callers need no collector of their own.
    static SpriteSliceBorders GetSliceBordersForSrite(const engine::SpriteCollectionData& collection, int spriteId);
};
