#pragma once
#include <algorithm>

#include "guikit/text/SpriteTextMeshData.h"

// One commit's view of a label: its data and the character slots its
// arrays hold. The required count includes the current one, so a label's
// capacity only grows.
class GeomData {
public:
    GeomData(SpriteTextMeshData& data, int allocated) : textMeshData(&data), currentAllocatedCharacters(allocated) {}

    SpriteTextMeshData& TextMeshData() const { return *textMeshData; }
    int CurrentAllocatedCharacters() const { return currentAllocatedCharacters; }
    int RequiredAllocatedCharacters() const {
        return std::max(currentAllocatedCharacters, textMeshData->RequiredCharactersCount());
    }
    bool ReallocRequired() const { return RequiredAllocatedCharacters() != currentAllocatedCharacters; }

private:
    SpriteTextMeshData* textMeshData;
    int currentAllocatedCharacters;
};
