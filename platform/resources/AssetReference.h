#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A field naming a project asset by its GUID, written {"asset": "<guid>"}.
// The GUID stays text here; the asset-link layer turns it into a path.
struct AssetReference {
    std::string guid;

    bool empty() const { return guid.empty(); }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;
};

bool ReadJsonValue(const nlohmann::json& j, AssetReference& out, std::string& error);
void WriteJsonValue(nlohmann::json& out, const AssetReference& value);

}  // namespace engine
