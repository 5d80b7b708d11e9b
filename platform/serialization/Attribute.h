#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Data attached to a field for tools (the settings editor); the running
// game never reads it.
class Attribute {
public:
    virtual ~Attribute() = default;
};

// The attributes that tell the settings editor how to draw a field.
class PropertyAttribute : public Attribute {};

// The attributes of a type's fields, as the type lists them next to its
// Fields():
//   static void FieldAttributes(engine::FieldAttributeTable& t) {
//       t("layer", SortingLayerAttribute("SetLayer"));
//   }
class FieldAttributeTable {
public:
    template <class... A>
    void operator()(std::string_view field, A... attributes) {
        (entries_.emplace_back(std::string(field), std::make_shared<const A>(std::move(attributes))), ...);
    }

    // The field's attributes in the order listed; empty when it has none.
    std::vector<const Attribute*> Of(std::string_view field) const {
        std::vector<const Attribute*> out;
        for (const auto& [name, attribute] : entries_) {
            if (name == field) out.push_back(attribute.get());
        }
        return out;
    }

    // The field's first attribute of kind A (or derived from it), or null.
    template <class A>
    const A* Find(std::string_view field) const {
        for (const auto& [name, attribute] : entries_) {
            if (name != field) continue;
            if (const auto* found = dynamic_cast<const A*>(attribute.get())) return found;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const Attribute>>> entries_;
};

template <class T>
concept HasFieldAttributes = requires(FieldAttributeTable& t) {
    T::FieldAttributes(t);
};

// T's table, built on first use. It describes code, not state, so it is
// never reset.
template <class T>
const FieldAttributeTable& FieldAttributesOf() {
    static const FieldAttributeTable table = [] {
        FieldAttributeTable t;
        if constexpr (HasFieldAttributes<T>) T::FieldAttributes(t);
        return t;
    }();
    return table;
}

}  // namespace engine
