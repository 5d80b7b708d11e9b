/*
 * Edits one axis of a transform's position by reading the whole vector, changing a component and
 * writing it back, and builds path names by climbing the parents. Transforms that aren't alive are
 * skipped, or give an empty name.
 */
#include "framework/utilities/TransformExtension.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace TransformExtension {

namespace {
// The callback gets the position by reference, so the axes it leaves alone are written back as
// read.
template <class Edit>
void EditLocal(engine::Transform* t, Edit edit) {
    if (!engine::IsAlive(t)) return;
    engine::Vector3 p = t->localPosition();
    edit(p);
    t->SetLocalPosition(p);
}
// Works in world space; under a rotated parent, changing one world axis can change several local
// ones.
template <class Edit>
void EditGlobal(engine::Transform* t, Edit edit) {
    if (!engine::IsAlive(t)) return;
    engine::Vector3 p = t->position();
    edit(p);
    t->SetPosition(p);
}
}  // namespace

void SetLocalPositionX(engine::Transform* t, float value) {
    EditLocal(t, [&](engine::Vector3& p) { p.x = value; });
}
void SetLocalPositionY(engine::Transform* t, float value) {
    EditLocal(t, [&](engine::Vector3& p) { p.y = value; });
}
void SetLocalPositionZ(engine::Transform* t, float value) {
    EditLocal(t, [&](engine::Vector3& p) { p.z = value; });
}
void SetGlobalPositionX(engine::Transform* t, float value) {
    EditGlobal(t, [&](engine::Vector3& p) { p.x = value; });
}
void SetGlobalPositionY(engine::Transform* t, float value) {
    EditGlobal(t, [&](engine::Vector3& p) { p.y = value; });
}
void SetGlobalPositionZ(engine::Transform* t, float value) {
    EditGlobal(t, [&](engine::Vector3& p) { p.z = value; });
}

std::string FullTransformName(const engine::Transform* t) {
    if (!engine::IsAlive(t)) return {};
    std::vector<const engine::Transform*> chain;
    // Climbing yields the leaf first, so the chain is walked backwards below to put the root in
    // front.
    for (; t; t = t->parent()) chain.push_back(t);
    std::string name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        name += '/';
        name += (*it)->gameObject()->name();
    }
    return name;
}

}  // namespace TransformExtension
