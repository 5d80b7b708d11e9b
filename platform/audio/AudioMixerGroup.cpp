/*
 * Hands out shared mixer groups by name, creating each on first request and caching it in a map.
 * Sources naming the same group hold one object, so a volume change reaches them all. A static
 * reset empties the map, but groups still held elsewhere live on, apart from those made later.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <map>

#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SettingsRegistry.h"

namespace engine {
namespace {

// The transparent comparator lets Find look up a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> g_groups;
StaticReset reset_{"engine::AudioMixerGroup", [] { g_groups.clear(); }};

}  // namespace

ENGINE_REGISTER_SETTINGS(AudioMixerGroups);

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = g_groups.find(name); it != g_groups.end()) return it->second;
    auto group = std::make_shared<AudioMixerGroup>();
    group->name = std::string(name);
    if (const auto* table = Resources::Load<AudioMixerGroups>("AudioMixerGroups")) {
        for (const auto& e : table->groups) {
            if (e.name == name) {
                group->volume = std::clamp(e.volume, 0.0f, 1.0f);
                // The first entry wins when the table lists a name twice.
                break;
            }
        }
    }
    g_groups.emplace(group->name, group);
    return group;
}

bool ReadJsonValue(const nlohmann::json& j, std::shared_ptr<AudioMixerGroup>& out, std::string& error) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
        error = "expected the name of a mixer group";
        return false;
    }
    out = AudioMixerGroup::Find(j.get<std::string>());
    return true;
}

}  // namespace engine
