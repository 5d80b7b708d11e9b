/*
 * Keeps an object's mesh and material entered with the batch manager; SetContent only stores them,
 * so Rebuild must follow for a change to reach the batch.
 */
#include "guikit/tm/tmBatchObject.h"

#include "guikit/tm/tmManager.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(tmBatchObject);

void tmBatchObject::SetContent(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    mesh_ = std::move(mesh);
    material_ = std::move(material);
}

void tmBatchObject::Unbatch() {
    if (!batched_) return;
    // Cleared first, so a nested call returns at once.
    batched_ = false;
    tmManager::Instance().Unbatch(this);
}

void tmBatchObject::Rebuild() {
    Unbatch();
    if (!mesh_ || !material_ || !isActiveAndEnabled()) return;
    tmManager::Instance().Batch(this, material_);
    batched_ = true;
}
