#pragma once
#include <string_view>

namespace engine {
class AnimationState;
class Collider2D;
class EventData;
class SkeletonAnimation;
class Transform;
}  // namespace engine
class FlyingCharacter;

// What both killer whales share: their skeleton's state and events, the
// penguin of a contact and the splashes out of the hole.
namespace KillerWhaleSplash {
// The skeleton's animation state, the skeleton made first when it is not yet.
engine::AnimationState* StateOf(engine::SkeletonAnimation* skeleton);
const engine::EventData* FindEvent(engine::SkeletonAnimation* skeleton, std::string_view name);
FlyingCharacter* PenguinOf(const engine::Collider2D* collider);
// A one-shot copy that returns to its pool by itself, at the splash point
// but under no obstacle, so a pooled whale never keeps it.
void Play(std::string_view effectName, engine::Transform* at, engine::Transform* fallback);
}  // namespace KillerWhaleSplash
