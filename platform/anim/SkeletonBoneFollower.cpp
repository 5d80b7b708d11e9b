/*
 * Keeps an object on a named bone of a SkeletonAnimation. Awake resolves the name to an index once
 * and puts the object under the skeleton's object; LateUpdate then copies the bone's position and
 * rotation, after Update has posed the skeleton. If Awake fails, the index stays -1 and Place does
 * nothing.
 */
#include "platform/anim/SkeletonBoneFollower.h"

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonBoneFollower);

void SkeletonBoneFollower::Awake() {
    SkeletonAnimation* animation = skeletonAnimation.get();
    // Initialises the skeleton if its own Awake has not run yet, so the order of the two does not
    // matter; a valid one is left as it is.
    if (!animation || !animation->Initialize()) {
        Debug::LogError("SkeletonBoneFollower '" + gameObject()->name() + "' has no skeleton to follow", this);
        return;
    }
    const Bone* bone = animation->skeleton()->FindBone(boneName);
    if (!bone) {
        Debug::LogError("SkeletonBoneFollower '" + gameObject()->name() + "': skeleton '" +
                            animation->skeleton()->data().name() + "' has no bone named '" + boneName + "'",
                        this);
        return;
    }
    boneIndex = bone->data().index;
    if (transform()->parent() != animation->transform()) transform()->SetParent(animation->transform(), false);
    Place();
}

void SkeletonBoneFollower::LateUpdate() { Place(); }

void SkeletonBoneFollower::Place() {
    SkeletonAnimation* animation = skeletonAnimation.get();
    Skeleton* skeleton = animation ? animation->skeleton() : nullptr;
    // The upper bound matters when the skeleton was re-initialised with fewer bones.
    if (!skeleton || boneIndex < 0 || boneIndex >= static_cast<int>(skeleton->bones().size())) return;
    const Bone& bone = skeleton->bones()[static_cast<std::size_t>(boneIndex)];
    const Vector2 p = bone.worldPosition();
    Transform* t = transform();
    t->SetLocalPosition({p.x, p.y, t->localPosition().z});
    t->SetLocalRotation(Quaternion::Euler({0.0f, 0.0f, bone.worldRotation()}));
}

}  // namespace engine
