#pragma once
#include <string>

#include "platform/core/Object.h"

namespace engine {

// An optional base for settings assets. Plain structs with Fields() load
// just as well; deriving from this makes the asset an engine object, so it
// can be held through Ref<T> and read as null once Resources unloads it.
class SettingsAsset : public Object {
public:
    SettingsAsset() = default;
    explicit SettingsAsset(std::string name) : Object(std::move(name)) {}
};

}  // namespace engine
