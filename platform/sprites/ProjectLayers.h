#pragma once
#include <string>
#include <vector>

namespace engine {

// The project's table of object layers and sorting layers, a settings asset
// (resources/ProjectLayers.json):
//   {"layers": [{"layer": 8, "name": "FlyingCharacter"}],
//    "sortingLayers": ["Background", "Default", "GUI"]}
// It is applied when an engine starts and again on first use after every
// static reset, on top of the engine's built-in layers 0-7.
struct ProjectLayers {
    struct Layer {
        int layer = 0;
        std::string name;
        template <class V>
        void Fields(V& v) {
            v("layer", layer);
            v("name", name);
        }
    };
    std::vector<Layer> layers;
    std::vector<std::string> sortingLayers;  // back to front

    template <class V>
    void Fields(V& v) {
        v("layers", layers);
        v("sortingLayers", sortingLayers);
    }

    // Reads the table from the data folder now and applies it. Without a
    // table the built-in layers stay; a bad table is logged and not applied.
    static void Apply();
    // Applies the table when it has not been since the last static reset.
    // The layer tables call this before every use.
    static void EnsureApplied();
};

}  // namespace engine
