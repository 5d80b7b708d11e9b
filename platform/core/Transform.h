#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Position, rotation and scale of a scene object, relative to its parent, and
// the ordered list of its children.
class Transform final : public Component {
public:
    // Set by every change of position, rotation, scale or parent; only its
    // readers clear it.
    bool hasChanged = true;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }

    Vector3 position() const {
        if (!parent_) return localPosition_;
        if (positionKnown_ && ChainUnchangedSince(positionAt_)) return position_;
        return WorldPosition();
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        if (!parent_) return localRotation_;
        if (rotationKnown_ && ChainUnchangedSince(rotationAt_)) return rotation_;
        return WorldRotation();
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the hierarchy (rotation skew ignored).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }  // in the parent's space
    // Turns by `degrees` about a world axis through a world point: the
    // position swings round the point and the rotation turns with it. A zero
    // axis leaves the transform as it is.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world position, rotation and
    // scale are kept. Making an object its own ancestor is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names ("Body/Collider").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();

    // The last tick of the transforms' change clock, and whether no
    // transform from this one up changed after a tick: whatever was worked
    // out from the chain at that tick still holds.
    static std::uint64_t ChangeTick() { return clock_; }
    bool ChainUnchangedSince(std::uint64_t tick) const {
        for (const Transform* t = this; t; t = t->parent_) {
            if (t->changedAt_ > tick) return false;
        }
        return true;
    }

private:
    friend class GameObject;
    friend class Engine;
    void Detach();
    // Every change of the local values or the parent takes the next tick of
    // one clock. A world position read through the parent chain is kept with
    // the tick it was read at: it still holds while no transform up the
    // chain changed after that tick (the chain itself only changes through a
    // reparenting, which is a change), and is then the very value the chain
    // would give again. Main thread, as every transform change.
    void Changed() {
        hasChanged = true;
        changedAt_ = ++clock_;
    }
    Vector3 WorldPosition() const;
    // The world rotation is kept the same way.
    Quaternion WorldRotation() const;
    // Never reset: a tick handed out must not come round again while a
    // kept position could compare against it.
    static inline std::uint64_t clock_ = 0;
    std::uint64_t changedAt_ = 0;
    mutable std::uint64_t positionAt_ = 0;
    mutable Vector3 position_;
    mutable bool positionKnown_ = false;
    mutable std::uint64_t rotationAt_ = 0;
    mutable Quaternion rotation_;
    mutable bool rotationKnown_ = false;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
