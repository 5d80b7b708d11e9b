#pragma once
#include "flight/FlyingCharacterState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

// The penguin. Only what its listeners read so far.
class FlyingCharacter : public engine::Component {
public:
    // Raised at the end of every state change of the penguin.
    static engine::Event<FlyingCharacter*, FlyingCharacterState>& OnFlyingCharacterStateChanged();

    FlyingCharacterDeathType deathType = FlyingCharacterDeathType::None;

    template <class V>
    void Fields(V& v) {
        v("deathType", deathType);
    }
};
