#include "flight/BeatingCharacter.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BeatingCharacter);

namespace {
struct Statics {
    engine::Event<> onBeat;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"BeatingCharacter", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<>& BeatingCharacter::OnBeat() { return statics().onBeat; }

// The swing comes with the flight core; until then every swing misses.
void BeatingCharacter::InitCharacter() {}
bool BeatingCharacter::IsMainAnimationAvailable() const { return true; }
engine::Vector3 BeatingCharacter::TutorialPosition() const { return {}; }
void BeatingCharacter::BeatStart() {}
void BeatingCharacter::Beat(float) {}
bool BeatingCharacter::CalculateBeatVelocity(engine::Vector3, engine::Vector2&) { return false; }
void BeatingCharacter::UpdateBeatingCharacter(float, engine::Vector3, float, bool) {}
