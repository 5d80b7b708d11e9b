/*
 * Chooses a scene template after a run, spawns it under this object and later takes it down.
 * StartFatality makes a random draw, filters the templates by the penguin's current animation and
 * by the last type shown, then picks one of those left. StopFatality ends, releases and destroys
 * the active scene, in that order. The candidate lists hold pointers into the configured template
 * vectors, so those vectors must not change while the lists are in use.
 */
#include "flight/FatalityManager.h"

#include <algorithm>

#include "flight/FatalityBase.h"
#include "flight/FlyingCharacter.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FatalityManager);

namespace {
bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// Looks through the root object's components for the first type string that converts to a known
// value. Fields that are not strings and unknown names are skipped, so a later component can still
// supply the type.
FatalityType FatalityManager::FatalityTypeOf(const engine::TemplateRef& fatalityTemplate) {
    const engine::Template* source = fatalityTemplate.Get();
    if (!source) return FatalityType::None;
    // Read from the template's data, so no copy is made for the choice.
    for (const auto& component : source->data()->root.components) {
        auto it = component.fields.find(FatalityBase::FatalityTypeField);
        if (it == component.fields.end() || !it->is_string()) continue;
        if (auto type = engine::EnumFromString<FatalityType>(it->get<std::string>())) return *type;
    }
    return FatalityType::None;
}

std::string FatalityManager::CurrentFlyingCharacterAnimationName() const {
    FlyingCharacter* penguin = currentFlyingCharacter.get();
    if (!penguin) return {};
    // The cache takes precedence; the skeleton's track 0 is asked only for a penguin without one.
    if (FlyingCharacterAnimationCache* cache = penguin->characterAnimationCache.get())
        return cache->CurrentAnimationName();
    engine::SkeletonAnimation* skeleton = penguin->characterAnimation.get();
    return skeleton ? skeleton->AnimationName(0) : std::string{};
}

// Shark works from a list of allowed animations, Twerk and Ninja from lists of forbidden ones. An
// animation found in none of the lists therefore suits Twerk and Ninja but not Shark.
bool FatalityManager::IsFatalityAvailable(FatalityType type) const {
    if (!currentFlyingCharacter) return false;
    const std::string name = CurrentFlyingCharacterAnimationName();
    switch (type) {
        case FatalityType::Shark:
            return Listed(flyingCharacterFatalitySharkAnimationNames, name);
        case FatalityType::Twerk:
            return !Listed(flyingCharacterNonFatalityTwerkAnimationNames, name);
        case FatalityType::Ninja:
            return !Listed(flyingCharacterNonFatalityNinjaAnimationNames, name);
        default:
            return false;
    }
}

bool FatalityManager::StartFatality(FlyingCharacter* flyingCharacter, bool isRecordFatality) {
    if (flyingCharacter && flyingCharacter->deathType == FlyingCharacterDeathType::FlagCastellan) return false;
    currentFlyingCharacter = flyingCharacter;
    availableFatalities.clear();
    necessaryAvailableFatalities.clear();
    // With a chance of 0.5 a draw of 0.3 goes on to collect candidates, while a draw of 0.7 leaves
    // the list empty and the method returns false further down.
    if (engine::Random::value() < fatalityChance) {
        for (const engine::TemplateRef& candidate : isRecordFatality ? recordFatalities : nonRecordFatalities) {
            if (IsFatalityAvailable(FatalityTypeOf(candidate))) availableFatalities.push_back(&candidate);
        }
    }
    // The last type is not reset when a run has no scene, so it stays barred until another type
    // has played. At first it is None, which bars nothing, because None was already refused as
    // unavailable.
    std::erase_if(availableFatalities,
                  [this](const engine::TemplateRef* t) { return FatalityTypeOf(*t) == lastActiveFatalityType; });
    for (const engine::TemplateRef* candidate : availableFatalities) {
        const FatalityType type = FatalityTypeOf(*candidate);
        if (std::find(necessaryFatalitiesTypes.begin(), necessaryFatalitiesTypes.end(), type) !=
            necessaryFatalitiesTypes.end())
            necessaryAvailableFatalities.push_back(candidate);
    }
    // One preferred candidate is enough to shut out all the others; the preference applies only
    // after availability and repetition have been checked.
    const auto& choices = necessaryAvailableFatalities.empty() ? availableFatalities : necessaryAvailableFatalities;
    if (choices.empty()) return false;
    const engine::TemplateRef* chosen =
        choices[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
    engine::GameObject* made = chosen->Instantiate({}, engine::Quaternion::identity(), transform());
    FatalityBase* fatality = made ? made->GetComponent<FatalityBase>() : nullptr;
    // A spawned object without a FatalityBase is destroyed at once, and neither the active scene
    // nor the last type changes.
    if (!fatality) {
        if (made) engine::Object::Destroy(made);
        return false;
    }
    activeFatality = fatality;
    fatality->StartFatality(flyingCharacter ? flyingCharacter->CachedTransform()->position() : engine::Vector3{});
    lastActiveFatalityType = fatality->GetFatalityType();
    return true;
}

void FatalityManager::StopFatality() {
    availableFatalities.clear();
    necessaryAvailableFatalities.clear();
    FatalityBase* fatality = activeFatality.get();
    if (!fatality) return;
    // The ended event goes out while the scene still exists, and the effects must return to their
    // pools before Destroy takes the children with it.
    fatality->StopFatality();
    fatality->ReleaseFatality();
    engine::Object::Destroy(fatality->gameObject());
    activeFatality = nullptr;
}
