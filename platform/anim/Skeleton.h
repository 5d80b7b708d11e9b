#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"
#include "platform/math/Vector2.h"

namespace engine {

// A bone of a skeleton instance: its pose relative to its parent, and the
// resulting position and rotation in the skeleton's space (the space of the
// object that carries the skeleton).
class Bone {
public:
    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone* parent() const { return parent_; }

    Vector2 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector2 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector2 localScale() const { return localScale_; }
    void SetLocalScale(Vector2 s) { localScale_ = s; }

    // As of the skeleton's last UpdateWorldTransform.
    Vector2 worldPosition() const { return {worldX_, worldY_}; }
    float worldRotation() const;  // degrees

    void SetToSetupPose();

private:
    friend class Skeleton;
    const BoneData* data_ = nullptr;
    Bone* parent_ = nullptr;
    Vector2 localPosition_;
    float localRotation_ = 0.0f;
    Vector2 localScale_{1.0f, 1.0f};
    // Affine transform to skeleton space: [a b; c d] and translation.
    float a_ = 1.0f, b_ = 0.0f, c_ = 0.0f, d_ = 1.0f, worldX_ = 0.0f, worldY_ = 0.0f;
};

// One instance of a skeleton: the pose of its bones, the current skin and the
// horizontal flip.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;

    // The current skin, or null for none.
    const Skin* skin() const { return skin_; }
    // The current skin's name; empty with no skin.
    const std::string& skinName() const;
    // Sets the skin by name; an empty name means no skin. A name the data
    // does not have logs an error, keeps the current skin and returns false.
    bool SetSkin(std::string_view name);
    void SetSkin(const Skin* skin) { skin_ = skin; }
    // The attachment shown in a slot: the skin's, else the default skin's,
    // else the slot's setup attachment.
    const std::string& AttachmentOf(int slot) const;

    // Mirrors the skeleton horizontally about its origin.
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }

    void SetToSetupPose() { SetBonesToSetupPose(); }
    void SetBonesToSetupPose();
    // Puts back the setup pose of the bone properties that animations key,
    // leaving the ones code moves alone.
    void SetAnimatedBonesToSetupPose();
    // Poses the bones an animation keys as it stands at `time` seconds.
    void ApplyAnimation(const Animation& animation, float time);
    // Recomputes every bone's skeleton-space transform from the local poses.
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    const Skin* skin_ = nullptr;
    bool flipX_ = false;
};

}  // namespace engine
