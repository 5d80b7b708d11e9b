/*
 * Serves build facts from a JSON text resource, parsed at first use and kept for later calls.
 * GetInfoByKey asks BuildInfoDictionary, which fills the shared optional behind loaded() with the
 * map that Read builds.
 */
#include "framework/utilities/BuildInfo.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/serialization/JsonReader.h"

namespace {

using Dictionary = std::map<std::string, std::string, std::less<>>;

// An empty optional means not read yet; one holding an empty map means read without facts.
std::optional<Dictionary>& loaded() {
    static std::optional<Dictionary> dictionary;
    return dictionary;
}

// Clearing the optional destroys the map, so references obtained from BuildInfoDictionary must not
// be kept across a reset.
engine::StaticReset reset_{"BuildInfo", [] { loaded().reset(); }};

Dictionary Read(const std::string& text) {
    const std::string failure =
        std::string("Build information '") + BuildInfo::BuildInfoFileResourcePath + "' is not a JSON object of texts";
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJson(text, j, error) || !j.is_object()) throw engine::FormatException(failure);
    Dictionary dictionary;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) throw engine::FormatException(failure);
        dictionary.emplace(it.key(), it.value().get<std::string>());
    }
    return dictionary;
}

}  // namespace

const Dictionary& BuildInfo::BuildInfoDictionary() {
    std::optional<Dictionary>& dictionary = loaded();
    if (!dictionary) {
        // Read throws before the assignment takes place, which leaves the optional empty after a
        // malformed resource.
        const engine::TextAsset* asset = engine::Resources::Load<engine::TextAsset>(BuildInfoFileResourcePath);
        // Missing facts are remembered too, so the resource is looked up once.
        dictionary = asset ? Read(asset->text()) : Dictionary{};
    }
    return *dictionary;
}

std::string BuildInfo::GetInfoByKey(std::string_view key) {
    const Dictionary& dictionary = BuildInfoDictionary();
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = dictionary.find(key);
    return it == dictionary.end() ? std::string() : it->second;
}
