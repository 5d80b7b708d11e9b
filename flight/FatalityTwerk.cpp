/*
 * Spawns one dancer per template and ends the scene when enough dancers have reported the end of
 * their animation. The end signal is a static event shared by all dancers, so the scene counts
 * signals instead of asking who sent them.
 */
#include "flight/FatalityTwerk.h"

#include "flight/TwerkPenguin.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FatalityTwerk);

void FatalityTwerk::OnEnable() {
    FatalityBase::OnEnable();
    TwerkPenguin::OnAnimationEnd() += {this, &FatalityTwerk::TwerkPenguin_OnAnimationEnd};
}

void FatalityTwerk::OnDisable() {
    TwerkPenguin::OnAnimationEnd() -= {this, &FatalityTwerk::TwerkPenguin_OnAnimationEnd};
    FatalityBase::OnDisable();
}

void FatalityTwerk::StartFatality(engine::Vector3 position) {
    FatalityBase::StartFatality(position);
    for (const engine::TemplateRef& penguin : penguins) {
        // The dancers stand at height 0 whatever the height of the given position.
        engine::GameObject* made =
            penguin.Instantiate({position.x, 0.0f, position.z}, engine::Quaternion::identity(), transform());
        if (auto* dancer = made ? made->GetComponent<TwerkPenguin>() : nullptr) dancers.emplace_back(dancer);
    }
}

void FatalityTwerk::TwerkPenguin_OnAnimationEnd() {
    ++count;
    // With three templates the third signal stops the scene.
    if (count == static_cast<int>(penguins.size())) StopFatality();
}

void FatalityTwerk::ReleaseFatality() {
    for (auto& dancer : dancers) {
        if (dancer) dancer->ReleaseEffects();
    }
    FatalityBase::ReleaseFatality();
}
