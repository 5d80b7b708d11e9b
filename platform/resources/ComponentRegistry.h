#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"
#include "platform/serialization/JsonReader.h"

namespace engine {

// What templates know of a component type: how to make one, where it runs
// in the frame and how its fields are read.
struct ComponentType {
    std::string name;
    int executionOrder = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*readFields)(Component& component, const nlohmann::json& fields, ReadContext& ctx) = nullptr;
    // The first live component of this type on the object, or null.
    Component* (*findOn)(const GameObject& object) = nullptr;
};

// Component types by the name templates use for them (their class name).
// The table is filled while the program starts and never reset: it
// describes code, not state.
class ComponentRegistry {
public:
    // Adds a type; a second type under a taken name is a programming fault
    // and throws std::logic_error.
    static const ComponentType& Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();
};

namespace detail {
template <class T>
void ReadComponentFields(Component& component, const nlohmann::json& fields, ReadContext& ctx) {
    if constexpr (HasFields<T>) {
        ReadFields(fields, static_cast<T&>(component), ctx);
    } else {
        if (!fields.is_object()) return ctx.WrongKind("an object", fields);
        for (auto it = fields.begin(); it != fields.end(); ++it) ctx.UnknownField(it.key());
    }
}
}  // namespace detail

// Registers T under `name` (its class name by default) with its execution
// order and its Fields().
template <class T>
const ComponentType& RegisterComponentType(std::string name = SimpleTypeName<T>()) {
    static_assert(std::is_base_of_v<Component, T>, "templates hold components only");
    static_assert(std::is_default_constructible_v<T>, "a component made from a template needs a default constructor");
    ComponentType type;
    type.name = std::move(name);
    type.executionOrder = ExecutionOrderOf<T>();
    type.create = []() -> std::unique_ptr<Component> {
        auto c = std::make_unique<T>();
        detail::BindCalls<T>(c.get());
        return c;
    };
    type.readFields = &detail::ReadComponentFields<T>;
    type.findOn = [](const GameObject& go) -> Component* { return go.GetComponent<T>(); };
    return ComponentRegistry::Register(std::move(type));
}

}  // namespace engine

#define ENGINE_REGISTER_CONCAT_(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_(a, b)

// Place in the component's .cpp or in its folder's ComponentTypes.cpp, at
// namespace scope:
//   ENGINE_REGISTER_COMPONENT(FlyingCharacter);
#define ENGINE_REGISTER_COMPONENT(Type)                                            \
    [[maybe_unused]] static const ::engine::ComponentType& ENGINE_REGISTER_CONCAT( \
        engine_registered_component_, __LINE__) = ::engine::RegisterComponentType<Type>()
