/*
 * Takes objects from unit groups and puts them back to idle. A take finds or makes the group, gets
 * a unit, records it in a lookup map and marks it Work; a restore finds the unit through that map,
 * by instance id for scene copies and by address for plain objects. The maps hold raw pointers to
 * units the groups own, so an entry has to go before its unit does.
 */
#include "framework/pooling/Pool.h"

#include <vector>

#include "framework/pooling/PoolManager.h"
#include "platform/core/Component.h"

namespace Modules::General::Pool {

engine::GameObject* Pool::Get(const engine::Object* template_) {
    if (!engine::IsAlive(template_)) return nullptr;
    auto& slot = groups_[template_->GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<UnitGroup>();
        slot->SetTemplate(template_);
    }
    // The group calls this just before it frees a unit whose copy is gone; without it sceneUnits_
    // would keep a dangling pointer. The id comes from the unit because the copy can no longer be
    // asked.
    PoolUnit* unit = slot->TakeUnit([this](const PoolUnit& gone) { sceneUnits_.erase(gone.InstanceId()); });
    if (!unit) return nullptr;
    engine::GameObject* copy = unit->GameObject();
    sceneUnits_[copy->GetInstanceID()] = unit;
    // TakeUnit does not change the state; a reused unit left Idle would be handed out again by the
    // next Get.
    unit->state = PoolUnit::State::Work;
    copy->transform()->SetParent(manager_->Work());
    return copy;
}

bool Pool::Restore(engine::GameObject* copy) {
    PoolUnit* unit = UnitOf(copy);
    if (!unit) return false;
    if (unit->state != PoolUnit::State::Work) return true;
    // Marked before the steps run, so a step that restores the same copy again returns at the
    // check above instead of recursing.
    unit->state = PoolUnit::State::Idle;
    // A restore step may destroy the copy or other components of it.
    engine::Ref<engine::GameObject> alive(copy);
    // Collected as component references, since a bare IPoolRestorable pointer could not show that
    // an earlier step destroyed its component.
    std::vector<engine::Ref<engine::Component>> restorables;
    for (IPoolRestorable* restorable : copy->GetComponents<IPoolRestorable>()) {
        restorables.emplace_back(dynamic_cast<engine::Component*>(restorable));
    }
    for (const auto& component : restorables) {
        if (!alive) break;
        if (component) dynamic_cast<IPoolRestorable*>(component.get())->Restore();
    }
    if (alive) alive->transform()->SetParent(manager_->Idle());
    return true;
}

PoolUnit* Pool::UnitOf(const engine::GameObject* copy) const {
    if (!engine::IsAlive(copy)) return nullptr;
    auto it = sceneUnits_.find(copy->GetInstanceID());
    return it == sceneUnits_.end() ? nullptr : it->second;
}

PoolUnit* Pool::UnitOf(const void* object) const {
    auto it = plainUnits_.find(object);
    return it == plainUnits_.end() ? nullptr : it->second;
}

UnitGroup* Pool::GroupOf(const engine::Object* template_) const {
    if (!template_) return nullptr;
    auto it = groups_.find(template_->GetInstanceID());
    return it == groups_.end() ? nullptr : it->second.get();
}

UnitGroup& Pool::PlainGroup(std::type_index type, UnitGroup::PlainFactory factory) {
    auto& slot = plainGroups_[type];
    // The factory is used only when the type's group is made; on later calls the one passed in is
    // dropped.
    if (!slot) slot = std::make_unique<UnitGroup>(std::move(factory));
    return *slot;
}

std::shared_ptr<void> Pool::TakePlain(UnitGroup& group) {
    // Needs no drop callback or null check: a plain unit owns its object, so it stays alive, and a
    // group with a make function can always build another.
    PoolUnit* unit = group.TakeUnit();
    plainUnits_[unit->Object().get()] = unit;
    unit->state = PoolUnit::State::Work;
    return unit->Object();
}

bool Pool::RestorePlain(const void* object) {
    PoolUnit* unit = UnitOf(object);
    if (!unit) return false;
    if (unit->state != PoolUnit::State::Work) return true;
    unit->state = PoolUnit::State::Idle;
    if (IPoolRestorable* restorable = unit->Restorable()) restorable->Restore();
    return true;
}

}  // namespace Modules::General::Pool
