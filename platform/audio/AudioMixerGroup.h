#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named output of the mixer. Its volume (0..1) scales every source sent
// to it.
struct AudioMixerGroup {
    std::string name;
    float volume = 1.0f;

    // The group of that name: from the project's table
    // (resources/AudioMixerGroups.json) when it lists the name, else made
    // with full volume. One object per name until the engine's static state
    // is reset. Null for an empty name.
    static std::shared_ptr<AudioMixerGroup> Find(std::string_view name);
};

// The project's table of mixer groups.
struct AudioMixerGroups {
    struct Entry {
        std::string name;
        float volume = 1.0f;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("volume", volume);
        }
    };
    std::vector<Entry> groups;
    template <class V>
    void Fields(V& v) {
        v("groups", groups);
    }
};

// Template form of a mixer group field: the group's name, or null for none.
bool ReadJsonValue(const nlohmann::json& j, std::shared_ptr<AudioMixerGroup>& out, std::string& error);

}  // namespace engine
