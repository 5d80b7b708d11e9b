#include "flight/FlyingCharacter.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FlyingCharacter);

engine::Event<FlyingCharacter*, FlyingCharacterState>& FlyingCharacter::OnFlyingCharacterStateChanged() {
    static engine::Event<FlyingCharacter*, FlyingCharacterState> event;
    static engine::StaticReset reset{"FlyingCharacter", [] { event.Clear(); }};
    return event;
}
