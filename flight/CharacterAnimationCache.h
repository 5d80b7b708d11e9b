#pragma once
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class FakeCharacter;

// Hashes an animation enum by its integer value, so the caches' maps need no
// name or boxing.
struct AnimationTypeHash {
    template <class E>
    std::size_t operator()(E type) const {
        return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(type));
    }
};

// Drives a character's skeleton: the base of the penguin's and the bear's
// caches. It also runs the decorative intro a FakeCharacter plays in the
// character's place at application start; until it is over, the caches
// ignore every request to set or queue an animation.
class CharacterAnimationCache : public engine::Component {
public:
    std::string fakeCharacterTemplate;
    engine::Ref<engine::SkeletonAnimation> characterAnimation;
    std::string transitionAnimationName;
    std::string idleAnimationName;

    bool IsMainAnimationAvailable() const { return isMainAnimationAvailable; }
    FakeCharacter* CurrentFakeCharacter() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    template <class V>
    void BaseFields(V& v) {
        v("fakeCharacterTemplate", fakeCharacterTemplate);
        v("characterAnimation", characterAnimation);
        v("transitionAnimationName", transitionAnimationName);
        v("idleAnimationName", idleAnimationName);
    }

    virtual void CharacterAnimation_State_Complete(engine::TrackEntry* entry);
    // The skeleton's animation state, initialising the skeleton when needed;
    // null without a usable skeleton.
    engine::AnimationState* State() const;

    // The animation of a type by the settings list (the first entry of that
    // type), remembered in `found` once looked up, a miss as null.
    template <class Type, class Map, class Settings>
    const engine::Animation* AnimationOfType(Type type, Map& found, const std::vector<Settings>& settings) {
        if (type == Type::None) return nullptr;
        if (auto it = found.find(type); it != found.end()) return it->second;
        const engine::Animation* animation = nullptr;
        engine::SkeletonAnimation* skeleton = characterAnimation.get();
        if (skeleton && skeleton->Initialize()) {
            for (const auto& entry : settings) {
                if (entry.animationType != type) continue;
                animation = skeleton->skeleton()->data().FindAnimation(entry.animationName);
                break;
            }
        }
        found.emplace(type, animation);
        return animation;
    }

    // The type an animation plays as: a remembered one, else the settings
    // entry of its name (remembered from then on); None when neither has it.
    template <class Type, class Map, class Settings>
    static Type TypeOfAnimation(const engine::Animation* animation, Map& found, const std::vector<Settings>& settings) {
        if (!animation) return Type::None;
        for (const auto& [type, stored] : found) {
            if (stored == animation) return type;
        }
        for (const auto& entry : settings) {
            if (entry.animationName != animation->name()) continue;
            if (entry.animationType != Type::None) found[entry.animationType] = animation;
            return entry.animationType;
        }
        return Type::None;
    }

    bool isMainAnimationAvailable = true;

private:
    void FakeCharacter_OnIdleFinished();
    void SetRenderersEnabled(bool enabled);

    engine::Ref<FakeCharacter> currentFakeCharacter;
    bool isCompleteAttached = false;
};
