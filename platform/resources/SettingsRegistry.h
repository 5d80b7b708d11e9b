#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeName.h"
#include "platform/resources/Resources.h"

namespace engine {

// Settings types by name, so the data check can read each file of
// assets/resources/ into its type. Loading does not need it: Load<T> knows
// its type. Like the component table, it describes code and is never reset.
class SettingsRegistry {
public:
    struct Entry {
        std::string name;
        // Reads resources/<path>.json into a fresh value; false on any error.
        bool (*check)(std::string_view path) = nullptr;
    };
    static const Entry& Register(Entry entry);
    static const Entry* Find(std::string_view name);
};

template <class T>
const SettingsRegistry::Entry& RegisterSettingsType(std::string name = SimpleTypeName<T>()) {
    SettingsRegistry::Entry e;
    e.name = std::move(name);
    e.check = [](std::string_view path) {
        nlohmann::json j;
        std::string file = Resources::ResourceFile(path);
        if (!detail::LoadJsonFile(file, Resources::DisplayName(file), j)) return false;
        ReadContext ctx(Resources::DisplayName(file));
        auto value = std::make_unique<T>();
        ReadFields(j, *value, ctx);
        ctx.LogErrors();
        return ctx.ok();
    };
    return SettingsRegistry::Register(std::move(e));
}

}  // namespace engine

// Place next to a settings type's definition, in its .cpp:
//   ENGINE_REGISTER_SETTINGS(CameraControllerSettings);
#define ENGINE_REGISTER_SETTINGS(Type)                                                       \
    [[maybe_unused]] static const ::engine::SettingsRegistry::Entry& ENGINE_REGISTER_CONCAT( \
        engine_registered_settings_, __LINE__) = ::engine::RegisterSettingsType<Type>()
