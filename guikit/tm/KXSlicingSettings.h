#pragma once
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"

// Which textures the build slices per screen density. Build data: nothing
// reads it while the game runs.
class KXSlicingSettings : public ScriptableSingleton<KXSlicingSettings> {
public:
    static constexpr const char* ProjectTexturesFolder = "Assets/StreamingAssets/SpriteKitTextures/";
    static constexpr const char* PlayerTexturesFolder = "SpriteKitTextures/";

    std::vector<std::string> universalTextures;
    std::vector<std::string> nonretinaOnlyTextures;
    std::vector<std::string> retinaOnlyTextures;
    std::vector<std::string> platformTextures;

    template <class V>
    void Fields(V& v) {
        v("universalTextures", universalTextures);
        v("nonretinaOnlyTextures", nonretinaOnlyTextures);
        v("retinaOnlyTextures", retinaOnlyTextures);
        v("platformTextures", platformTextures);
    }
};
