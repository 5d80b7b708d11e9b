/*
 * Owns the units made from one source and picks the one to hand out. A take first drops units
 * whose copy is dead, then looks for an idle one, and only then makes another, from the plain
 * factory if there is one, else from the template. Returned pointers stay valid while the list
 * grows, but not after their unit is dropped.
 */
#include "framework/pooling/UnitGroup.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/pool/PoolTemplate.h"

namespace Modules::General::Pool {

void UnitGroup::SetTemplate(const engine::Object* template_In) {
    // Tests the flag, not template_, because a template destroyed later would read as null and let
    // a second one in.
    if (templateSet_) {
        CustomDebug::LogError(ResetTemplateError);
        return;
    }
    templateSet_ = true;
    template_ = const_cast<engine::Object*>(template_In);
}

PoolUnit* UnitGroup::TakeUnit(const std::function<void(const PoolUnit&)>& dropped) {
    std::erase_if(units_, [&](const std::unique_ptr<PoolUnit>& u) {
        if (u->IsAlive()) return false;
        if (dropped) dropped(*u);
        return true;
    });
    // Goes in order of creation: with states Work, Idle, Idle the second unit is returned.
    for (const auto& unit : units_) {
        if (unit->state == PoolUnit::State::Idle) return unit.get();
    }
    return MakeUnit();
}

PoolUnit* UnitGroup::MakeUnit() {
    if (factory_.make) {
        std::shared_ptr<void> object = factory_.make();
        // Must run before the object is moved into the unit on the next line, which leaves this
        // pointer empty.
        IPoolRestorable* restorable = factory_.restorable ? factory_.restorable(object.get()) : nullptr;
        return units_.emplace_back(std::make_unique<PoolUnit>(*this, std::move(object), restorable)).get();
    }
    engine::PoolTemplate source(template_.get());
    if (!source.IsAlive()) return nullptr;
    engine::GameObject* copy = source.Instantiate();
    if (!copy) return nullptr;  // the engine has said why
    return units_.emplace_back(std::make_unique<PoolUnit>(*this, copy)).get();
}

int UnitGroup::CountIn(PoolUnit::State state) const {
    return static_cast<int>(std::count_if(units_.begin(), units_.end(), [state](const std::unique_ptr<PoolUnit>& u) {
        // Dead units stay listed until the next TakeUnit, so they are left out of the count here.
        return u->IsAlive() && u->state == state;
    }));
}

}  // namespace Modules::General::Pool
