#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The project's sorting layers, drawn in list order (first at the back).
// "Default" (id 0) always exists. Ids are stable for a given list.
struct SortingLayer {
    int id = 0;
    std::string name;
    int value = 0;  // position in the draw order

    // Replaces the list; "Default" is put first when the list lacks it.
    // Other layers get ids 1, 2, ... in list order.
    static void SetLayers(const std::vector<std::string>& names);
    static const std::vector<SortingLayer>& layers();
    static bool IsValid(int id);
    // 0 ("Default") for an unknown name.
    static int NameToID(std::string_view name);
    // Empty text for an unknown id.
    static std::string IDToName(int id);
    // The draw position of a layer; 0 for an unknown id.
    static int GetLayerValueFromID(int id);
};

// A sorting layer id written in data by the layer's name ("sortingLayer":
// "GUI"); an unknown name is a data error.
struct SortingLayerByName {
    int* id = nullptr;
};
bool ReadJsonValue(const nlohmann::json& j, SortingLayerByName& out, std::string& error);

}  // namespace engine
