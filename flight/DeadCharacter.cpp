/*
 * Holds one removal event shared by all dead characters, so a listener subscribes once and not per
 * object. The static reset swaps in a fresh event, which drops the earlier subscribers.
 */
#include "flight/DeadCharacter.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(DeadCharacter);

namespace {
struct Statics {
    engine::Event<DeadCharacter*> onRemoved;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"DeadCharacter", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<DeadCharacter*>& DeadCharacter::OnDeadFlyingCharacterRemoved() { return statics().onRemoved; }

void DeadCharacter::Init(engine::Vector2, float) {}
void DeadCharacter::UpdateDeadCharacter(engine::Vector3, float, float) {}
