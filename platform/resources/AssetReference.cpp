/*
 * Converts an asset reference to and from JSON, with null standing for an empty one in both
 * directions.
 */
#include "platform/resources/AssetReference.h"

namespace engine {

bool ReadJsonValue(const nlohmann::json& j, AssetReference& out, std::string& error) {
    if (j.is_null()) {
        out.guid.clear();
        return true;
    }
    // Anything but an object yields end(), which the next test rejects; extra keys fail too,
    // leaving `out` untouched.
    auto it = j.is_object() ? j.find("asset") : j.end();
    if (it == j.end() || !it->is_string() || j.size() != 1) {
        error = "expected an asset: {\"asset\": \"<guid>\"}";
        return false;
    }
    out.guid = it->get<std::string>();
    return true;
}

void WriteJsonValue(nlohmann::json& out, const AssetReference& value) {
    if (value.empty()) {
        out = nullptr;
    } else {
        out = {{"asset", value.guid}};
    }
}

}  // namespace engine
