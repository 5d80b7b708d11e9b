#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class SkeletonAnimation;

// Puts its object on a bone of a skeleton each frame, after the skeleton
// has posed, so a template can hang its own objects (and the fields that
// point at them) on an animated bone. The object is kept directly under
// the skeleton's object.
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
    void LateUpdate() override;

    // Moves the object onto the bone now.
    void Place();

private:
    int boneIndex = -1;
};

}  // namespace engine
