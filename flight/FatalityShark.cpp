/*
 * Spawns a shark at the given position after the base class has announced the scene, and raises
 * the ended event when the shark's animation ends. The scene object stays in place until its owner
 * releases and destroys it.
 */
#include "flight/FatalityShark.h"

#include "flight/Shark.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FatalityShark);

void FatalityShark::StartFatality(engine::Vector3 position) {
    FatalityBase::StartFatality(position);
    engine::GameObject* made = sharkTemplate.Instantiate(position, engine::Quaternion::identity(), transform());
    shark = made ? made->GetComponent<Shark>() : nullptr;
    if (shark) shark->OnAnimationEnd += {this, &FatalityShark::Shark_OnAnimationEnd};
}

void FatalityShark::Shark_OnAnimationEnd() {
    if (shark) shark->OnAnimationEnd -= {this, &FatalityShark::Shark_OnAnimationEnd};
    StopFatality();
}

void FatalityShark::ReleaseFatality() {
    // The shark's own effects go first, before the base class searches the children for pooled
    // effects.
    if (shark) shark->ReleaseEffects();
    FatalityBase::ReleaseFatality();
}
