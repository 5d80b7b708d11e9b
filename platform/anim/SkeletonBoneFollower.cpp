#include "platform/anim/SkeletonBoneFollower.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonBoneFollower);

void SkeletonBoneFollower::Awake() {
    SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton || !skeleton->Initialize()) {
        Debug::LogError("SkeletonBoneFollower '" + gameObject()->name() + "' has no skeleton to follow", this);
        return;
    }
    skeleton->FollowBone(boneName, gameObject());
}

}  // namespace engine
