#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class SkeletonAnimation;

// Puts its object on a bone of a skeleton, so a template can hang its own
// objects (and fields that point at them) on an animated bone.
class SkeletonBoneFollower : public Component {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string boneName;

    template <class V>
    void Fields(V& v) {
        v("skeletonAnimation", skeletonAnimation);
        v("boneName", boneName);
    }

    void Awake() override;
};

}  // namespace engine
