/*
 * Hands out pooled copies of effects by name and adjusts their looping, drawing order and sorting
 * layer. The preload event builds a table from names to asset links; a request then finds or makes
 * the pool for its name, pops a copy, sets its loop flag and places it. One-shot plays go through
 * the same path, then switch on the marker that returns the copy, and start it. Names cannot be
 * resolved to new pools until the preload event has filled the table.
 */
#include "world/ParticleSystemManager.h"

#include <algorithm>

#include "flight/GameManager.h"
#include "framework/CustomDebug.h"
#include "framework/pool/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SortingLayer.h"

ENGINE_REGISTER_COMPONENT(ParticleSystemManager);

using Modules::General::Obsolete::PoolManager;

namespace {

// The system itself and the systems on active objects below it.
std::vector<engine::ParticleSystem*> WithActiveChildren(engine::ParticleSystem* particleSystem) {
    return particleSystem->GetComponentsInChildren<engine::ParticleSystem>(false);
}

}  // namespace

void ParticleSystemManager::OnEnable() {
    // Must match the removal in OnDisable; while the component is disabled, a preload does not
    // rebuild the name table.
    GameManager::OnGamePreLoad() += {this, &ParticleSystemManager::GameManager_OnGamePreLoad};
}

void ParticleSystemManager::OnDisable() {
    GameManager::OnGamePreLoad() -= {this, &ParticleSystemManager::GameManager_OnGamePreLoad};
}

void ParticleSystemManager::GameManager_OnGamePreLoad() {
    // Only the links are rebuilt. Pools already made stay in cachedPools and go on serving their
    // names.
    cachedSystemAssetsLink.clear();
    for (AssetLink& link : systemHandlersAssetsLink) {
        const std::string& name = link.Name();
        // For two links with the same name the first one wins, and the second is skipped with a
        // warning.
        if (!link.IsAssetExists() || cachedSystemAssetsLink.contains(name)) {
            CustomDebug::LogWarning("Check particles system " + name);
            continue;
        }
        // Stores a pointer into systemHandlersAssetsLink, so that vector must not be resized or
        // reassigned before the table is built again.
        cachedSystemAssetsLink.emplace(name, &link);
    }
}

// Only looks and never makes a pool. The result is null for an unknown name and also when the
// stored reference has become empty.
ParticleSystemManager::ObjectPool* ParticleSystemManager::PoolOf(std::string_view name) const {
    auto it = cachedPools.find(name);
    return it == cachedPools.end() ? nullptr : it->second.get();
}

ParticleSystemManager::ObjectPool* ParticleSystemManager::PoolFor(std::string_view name) {
    // An entry whose pool is gone does not count as a hit; the code goes on to ask for a pool
    // again.
    if (auto it = cachedPools.find(name); it != cachedPools.end() && it->second) return it->second.get();
    auto link = cachedSystemAssetsLink.find(name);
    if (link == cachedSystemAssetsLink.end()) return nullptr;
    engine::Object* asset = link->second->GetAsset();
    if (!asset) return nullptr;
    ObjectPool* pool = PoolManager::Instance()->PoolForObject(asset);
    // Replaces an emptied entry under the same name, where a plain emplace would leave the old one
    // in place. A failed request is not stored, so the next call tries again.
    if (pool) cachedPools.insert_or_assign(std::string(name), engine::Ref<ObjectPool>(pool));
    return pool;
}

ParticleSystemHandler* ParticleSystemManager::CreateSystem(std::string_view name, bool isLooped,
                                                           engine::Vector3 position, engine::Quaternion rotation,
                                                           engine::Transform* parent, TransformMode transformMode) {
    ObjectPool* pool = PoolFor(name);
    if (!pool) return nullptr;
    engine::GameObject* copy = pool->Pop();
    if (!copy) return nullptr;
    auto* handler = copy->GetComponent<ParticleSystemHandler>();
    if (!handler) return nullptr;
    // A copy once played as a one-shot keeps its marker; handed out here it
    // belongs to the caller, so it must not go back by itself.
    if (auto* marker = copy->GetComponent<PoolableParticle>()) marker->SetEnabled(false);
    // Set on every hand-out, because a reused copy still has the loop flag of its last use.
    SetLoop(handler, isLooped);
    engine::Transform* t = copy->transform();
    // The parent comes before the placement: local values are then relative to the new parent, and
    // world values are not disturbed by a later re-parenting. Without a parent the copy goes under
    // this manager.
    t->SetParent(parent ? parent : transform());
    if (transformMode == TransformMode::World) {
        t->SetPosition(position);
        t->SetRotation(rotation);
    } else {
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
    }
    return handler;
}

namespace {
// Needed even for a copy that already has a marker, since CreateSystem has just switched it off.
void MarkOneShot(ParticleSystemHandler* handler) {
    auto* marker = handler->GetComponent<PoolableParticle>();
    if (!marker) marker = handler->gameObject()->AddComponent<PoolableParticle>();
    marker->SetEnabled(true);
}
}  // namespace

void ParticleSystemManager::PlaySystemOnce(std::string_view name, engine::Vector3 position, engine::Quaternion rotation,
                                           engine::Transform* parent, TransformMode transformMode) {
    ParticleSystemHandler* handler = CreateSystem(name, false, position, rotation, parent, transformMode);
    if (!handler) return;
    // Marking comes after CreateSystem, which would undo it, and Play follows in the same call, so
    // the marker does not poll an effect that has yet to start.
    MarkOneShot(handler);
    handler->Play(true);
}

void ParticleSystemManager::PlaySystemOnce(std::string_view name, engine::Vector3 position, engine::Quaternion rotation,
                                           int sortingLayerID, int order, engine::Transform* parent,
                                           TransformMode transformMode) {
    ParticleSystemHandler* handler = CreateSystem(name, false, position, rotation, parent, transformMode);
    if (!handler) return;
    // Sorting and layer are independent steps: with an invalid layer ID the copy keeps its layer
    // but is still sorted and played.
    SortSystem(handler, order);
    SetLayer(handler, sortingLayerID);
    MarkOneShot(handler);
    handler->Play(true);
}

ParticleSystemHandler* ParticleSystemManager::CreateSystem(AssetLink& assetLink) {
    engine::GameObject* instance = assetLink.GetInstance();
    // One warning covers both failures, no instance and an instance without a handler on its root
    // object.
    auto* handler = instance ? instance->GetComponent<ParticleSystemHandler>() : nullptr;
    if (!handler) CustomDebug::LogWarning("Can't create effect from link");
    return handler;
}

void ParticleSystemManager::SetLoop(ParticleSystemHandler* handler, bool loop) {
    if (!handler) return;
    for (const auto& system : handler->particleSystems) {
        if (engine::ParticleSystem* s = system.get()) s->main.loop = loop;
    }
}

void ParticleSystemManager::SetLoop(engine::ParticleSystem* particleSystem, bool loop) {
    if (!particleSystem) return;
    particleSystem->main.loop = loop;
    for (engine::ParticleSystem* s : WithActiveChildren(particleSystem)) s->main.loop = loop;
}

void ParticleSystemManager::SortCollected(int order) {
    // Sorting by the old order keeps the effect's own layering while the numbers move. Old orders
    // 7, 2 and 5 with order = 10 become 12, 10 and 11. Gaps close up, and renderers that shared an
    // order get different ones.
    std::sort(sortingList.begin(), sortingList.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < sortingList.size(); ++i) {
        sortingList[i].second->renderer.sortingOrder = order + static_cast<int>(i);
    }
    // The list is a member reused by every SortSystem call, so it must be left empty, or the next
    // effect would be numbered together with this one.
    sortingList.clear();
}

void ParticleSystemManager::SortSystem(ParticleSystemHandler* handler, int order) {
    if (!handler) return;
    for (const auto& system : handler->particleSystems) {
        engine::ParticleSystem* s = system.get();
        // Disabled renderers take no number, so they leave no gap in the sequence.
        if (s && s->renderer.enabled) sortingList.emplace_back(s->renderer.sortingOrder, s);
    }
    SortCollected(order);
}

void ParticleSystemManager::SortSystem(ParticleSystemHandler* handler, int sortingLayerID, int order) {
    SortSystem(handler, order);
    SetLayer(handler, sortingLayerID);
}

void ParticleSystemManager::SortSystem(engine::ParticleSystem* particleSystem, int order) {
    if (!particleSystem) return;
    for (engine::ParticleSystem* s : WithActiveChildren(particleSystem)) {
        if (s->renderer.enabled) sortingList.emplace_back(s->renderer.sortingOrder, s);
    }
    SortCollected(order);
}

void ParticleSystemManager::SortSystem(engine::ParticleSystem* particleSystem, int sortingLayerID, int order) {
    SortSystem(particleSystem, order);
    SetLayer(particleSystem, sortingLayerID);
}

void ParticleSystemManager::SetLayer(ParticleSystemHandler* handler, int sortingLayerID) {
    // The layer is checked once before the loop, so an invalid ID changes none of the renderers
    // rather than some of them.
    if (!handler || !engine::SortingLayer::IsValid(sortingLayerID)) return;
    for (const auto& system : handler->particleSystems) {
        engine::ParticleSystem* s = system.get();
        if (s && s->renderer.enabled) s->renderer.sortingLayerID = sortingLayerID;
    }
}

void ParticleSystemManager::SetLayer(engine::ParticleSystem* particleSystem, int sortingLayerID) {
    if (!particleSystem || !engine::SortingLayer::IsValid(sortingLayerID)) return;
    for (engine::ParticleSystem* s : WithActiveChildren(particleSystem)) {
        if (s->renderer.enabled) s->renderer.sortingLayerID = sortingLayerID;
    }
}
