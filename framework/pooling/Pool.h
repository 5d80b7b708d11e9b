#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "framework/pooling/IPoolRestorable.h"
#include "framework/pooling/PoolUnit.h"
#include "framework/pooling/UnitGroup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Modules::General::Pool {

class PoolManager;

// Objects kept for reuse: one unit group per template (by instance id) or
// per plain type. A taken object is at work, under the manager's "Work";
// a restored one is idle, under "Idle" and so inactive.
class Pool {
public:
    Pool(std::string name, PoolManager& manager) : name_(std::move(name)), manager_(&manager) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& Name() const { return name_; }

    // A copy of the template at work: an idle one, else a new one. Null for
    // a missing or destroyed template.
    engine::GameObject* Get(const engine::Object* template_);
    // A plain object at work: an idle one, else a new T.
    template <class T>
    std::shared_ptr<T> Get();

    // Puts an object this pool made back to idle (IPoolRestorable components
    // restore themselves, the copy goes under "Idle"). Returns whether the
    // object is one of this pool's; an idle one is left as it is.
    bool Restore(engine::GameObject* copy);
    template <class T>
    bool Restore(const std::shared_ptr<T>& object);

    // The mark of an object this pool made, or null.
    PoolUnit* UnitOf(const engine::GameObject* copy) const;
    PoolUnit* UnitOf(const void* object) const;
    // The group of a template or plain type, or null before the first Get.
    UnitGroup* GroupOf(const engine::Object* template_) const;
    template <class T>
    UnitGroup* GroupOf() const {
        auto it = plainGroups_.find(std::type_index(typeid(T)));
        return it == plainGroups_.end() ? nullptr : it->second.get();
    }

private:
    UnitGroup& PlainGroup(std::type_index type, UnitGroup::PlainFactory factory);
    std::shared_ptr<void> TakePlain(UnitGroup& group);
    bool RestorePlain(const void* object);

    std::string name_;
    PoolManager* manager_;
    std::unordered_map<std::int32_t, std::unique_ptr<UnitGroup>> groups_;
    std::unordered_map<std::type_index, std::unique_ptr<UnitGroup>> plainGroups_;
    std::unordered_map<std::int32_t, PoolUnit*> sceneUnits_;  // by the copy's instance id
    std::unordered_map<const void*, PoolUnit*> plainUnits_;
};

template <class T>
std::shared_ptr<T> Pool::Get() {
    static_assert(std::is_default_constructible_v<T>, "a plain pooled type is made with its default constructor");
    UnitGroup::PlainFactory factory;
    factory.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    if constexpr (std::is_base_of_v<IPoolRestorable, T>) {
        factory.restorable = [](void* object) -> IPoolRestorable* { return static_cast<T*>(object); };
    }
    UnitGroup& group = PlainGroup(std::type_index(typeid(T)), std::move(factory));
    return std::static_pointer_cast<T>(TakePlain(group));
}

template <class T>
bool Pool::Restore(const std::shared_ptr<T>& object) {
    return object && RestorePlain(object.get());
}

}  // namespace Modules::General::Pool
