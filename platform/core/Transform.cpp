#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TransformPoints.h"

namespace engine {
namespace {
// Inverse scale that tolerates a zero axis (a flattened object maps to 0).
float SafeDiv(float v, float s) { return s != 0.0f ? v / s : 0.0f; }

// Quaternion * Vector3 and Quaternion::Inverse, operation for operation (the
// same results), where the compiler can inline them: every world position
// walks the parent chain through these.
inline Vector3 Rotate(Quaternion q, Vector3 v) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return v;
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

inline Quaternion Inverse(Quaternion q) {
    float n = Quaternion::Dot(q, q);
    if (n <= 0.0f) return Quaternion::identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Up the chain in a loop (this level first, as a recursion would): the
    // same operations without a call a level.
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        p = t->localPosition_ + Rotate(t->localRotation_, Vector3::Scale(t->localScale_, p));
    }
    return p;
}

void TransformPoints(const Transform& t, Vector3* points, int count) {
    for (const Transform* level = &t; level; level = level->parent()) {
        const Vector3 position = level->localPosition(), scale = level->localScale();
        const Quaternion rotation = level->localRotation();
        for (int i = 0; i < count; ++i) points[i] = position + Rotate(rotation, Vector3::Scale(scale, points[i]));
    }
}

namespace {
// The inverse walks go from the root down, the order a recursion up the
// chain would unwind in; the chain is gathered first (a deeper one than the
// buffer takes recurses as before).
constexpr int kChainBuffer = 32;

// One level of the inverse of a point's placement. Most levels neither turn
// nor scale: no turn inverts to none and a division by 1 is exact, so
// skipping them gives the very same values.
inline Vector3 InverseLevel(const Transform& t, Vector3 p, bool point) {
    if (point) p = p - t.localPosition();
    const Quaternion q = t.localRotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) p = Rotate(Inverse(q), p);
    const Vector3 s = t.localScale();
    if (s.x == 1.0f && s.y == 1.0f && s.z == 1.0f) return p;
    return {SafeDiv(p.x, s.x), SafeDiv(p.y, s.y), SafeDiv(p.z, s.z)};
}

Vector3 InverseChain(const Transform* t, Vector3 v, bool point) {
    const Transform* chain[kChainBuffer];
    int n = 0;
    for (; t && n < kChainBuffer; t = t->parent()) chain[n++] = t;
    if (t) v = InverseChain(t, v, point);  // above the buffer's reach
    for (int i = n - 1; i >= 0; --i) v = InverseLevel(*chain[i], v, point);
    return v;
}
}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return InverseChain(this, world, true); }

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = local;
    for (const Transform* t = this; t; t = t->parent_) v = Rotate(t->localRotation_, Vector3::Scale(t->localScale_, v));
    return v;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const { return InverseChain(this, world, false); }

Vector3 Transform::WorldPosition() const {
    position_ = parent_->TransformPoint(localPosition_);
    positionAt_ = clock_;
    positionKnown_ = true;
    return position_;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::WorldRotation() const {
    rotation_ = parent_->rotation() * localRotation_;
    rotationAt_ = clock_;
    rotationKnown_ = true;
    return rotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    if (axis.sqrMagnitude() < 1e-12f) return;
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::Detach() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A root keeps the persistence of the hierarchy it left.
    gameObject()->persistent_ = parent_->root()->gameObject()->persistent_;
    parent_ = nullptr;
    Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (const Transform* t = parent; t; t = t->parent_) {
        if (t == this) {
            Debug::LogError("Cannot make '" + gameObject()->name() + "' a child of its own descendant", this);
            return;
        }
    }
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    Changed();
    if (parent) {
        parent->children_.push_back(this);
        gameObject()->persistent_ = false;
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        SetLocalScale({SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)});
    }
    if (Engine* e = Engine::Current()) {
        e->Enter();
        e->UpdateActiveState(gameObject());
        e->Leave();
    }
}

void Transform::DetachChildren() {
    auto children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
