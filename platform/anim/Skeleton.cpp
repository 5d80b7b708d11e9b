/*
 * Turns local bone poses into skeleton-space transforms. A skeleton copies its setup pose from
 * shared, read-only data; animations or code then change the local values, and
 * UpdateWorldTransform derives the matrices that worldPosition and worldRotation read. Changing a
 * local value or the flip therefore shows only after the next UpdateWorldTransform. Skins are
 * pointers into the same data and decide just which attachment name a slot yields.
 */
#include "platform/anim/Skeleton.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/math/Mathf.h"

namespace engine {

// The angle of the bone's own x axis, taken from the first matrix column. Mirroring shows up in
// it: an unturned root with flipX has a = -1 and c = 0 and reads 180 degrees.
float Bone::worldRotation() const { return std::atan2(c_, a_) * Mathf::Rad2Deg; }

void Bone::SetToSetupPose() {
    localPosition_ = data_->position;
    localRotation_ = data_->rotation;
    localScale_ = data_->scale;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones().size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bd = data_->bones()[i];
        bones_[i].data_ = &bd;
        // Parent pointers aim into bones_ itself, so the vector has to be at its final size before
        // this loop and must not be resized later.
        bones_[i].parent_ = bd.parent >= 0 ? &bones_[static_cast<std::size_t>(bd.parent)] : nullptr;
    }
    skin_ = data_->defaultSkin();
    SetBonesToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (auto& b : bones_) {
        if (b.name() == name) return &b;
    }
    return nullptr;
}

const Bone* Skeleton::FindBone(std::string_view name) const { return const_cast<Skeleton*>(this)->FindBone(name); }

const std::string& Skeleton::skinName() const {
    static const std::string none;
    return skin_ ? skin_->name : none;
}

bool Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) {
        skin_ = nullptr;
        return true;
    }
    const Skin* found = data_->FindSkin(name);
    if (!found) {
        Debug::LogError("Skeleton '" + data_->name() + "' has no skin named '" + std::string(name) + "'");
        return false;
    }
    skin_ = found;
    return true;
}

// An entry with an empty name still counts as found, so a skin can blank a slot whose setup
// attachment is set. A slot index outside the data throws from at() unless a skin has an entry for
// it.
const std::string& Skeleton::AttachmentOf(int slot) const {
    if (skin_) {
        if (auto* a = skin_->AttachmentFor(slot)) return *a;
    }
    if (auto* def = data_->defaultSkin(); def && def != skin_) {
        if (auto* a = def->AttachmentFor(slot)) return *a;
    }
    return data_->slots().at(static_cast<std::size_t>(slot)).attachment;
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetAnimatedBonesToSetupPose() {
    for (auto& b : bones_) {
        const BoneData& d = *b.data_;
        if (d.animatedProperties == 0) continue;
        if (d.IsAnimated(BoneProperty::Rotation)) b.localRotation_ = d.rotation;
        if (d.IsAnimated(BoneProperty::Position)) b.localPosition_ = d.position;
        if (d.IsAnimated(BoneProperty::Scale)) b.localScale_ = d.scale;
    }
}

// Values are built from the setup pose, not from the current one, so repeated calls do not add up.
// With a setup rotation of 10 and a key value of 30 the bone stands at 40.
void Skeleton::ApplyAnimation(const Animation& animation, float time) {
    // Timelines come from this skeleton's data, so their bone indices fit.
    for (const BoneTimeline& timeline : animation.boneTimelines()) {
        Bone& b = bones_[static_cast<std::size_t>(timeline.bone)];
        const BoneData& d = *b.data_;
        const Vector2 v = timeline.ValueAt(time);
        switch (timeline.property) {
            case BoneProperty::Rotation:
                b.localRotation_ = d.rotation + v.x;
                break;
            case BoneProperty::Position:
                b.localPosition_ = d.position + v;
                break;
            case BoneProperty::Scale:
                b.localScale_ = {d.scale.x * v.x, d.scale.y * v.y};
                break;
        }
    }
}

// One pass is enough because the data lists parents before children: p already holds this pass's
// result when its child multiplies by it.
void Skeleton::UpdateWorldTransform() {
    for (auto& b : bones_) {
        float rad = b.localRotation_ * Mathf::Deg2Rad;
        // Most bones are not turned: cos(±0) is 1 and sin(±0) is ±0 exactly.
        float cs = 1.0f, sn = rad;
        if (rad != 0.0f) {
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        // Local matrix: rotation times scale.
        float la = cs * b.localScale_.x, lb = -sn * b.localScale_.y;
        float lc = sn * b.localScale_.x, ld = cs * b.localScale_.y;
        float lx = b.localPosition_.x, ly = b.localPosition_.y;
        if (Bone* p = b.parent_) {
            b.a_ = p->a_ * la + p->b_ * lc;
            b.b_ = p->a_ * lb + p->b_ * ld;
            b.c_ = p->c_ * la + p->d_ * lc;
            b.d_ = p->c_ * lb + p->d_ * ld;
            b.worldX_ = p->a_ * lx + p->b_ * ly + p->worldX_;
            b.worldY_ = p->c_ * lx + p->d_ * ly + p->worldY_;
        } else {
            // A flip mirrors the roots, and through them every child.
            float fx = flipX_ ? -1.0f : 1.0f;
            // Only the first row and x change sign, so a root at (5, 2) lands at (-5, 2).
            b.a_ = la * fx;
            b.b_ = lb * fx;
            b.c_ = lc;
            b.d_ = ld;
            b.worldX_ = lx * fx;
            b.worldY_ = ly;
        }
    }
}

}  // namespace engine
