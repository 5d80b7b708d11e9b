#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flight/TransformMode.h"
#include "framework/SingletonBehaviour.h"
#include "framework/assets/AssetLink.h"
#include "framework/pool/ObjectPool.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "world/ParticleSystemHandler.h"

// The one factory of effects: every effect template is known by its name
// (its asset link's file name) and has one pool, made on first use. Copies
// are handed out placed but not started; looped ones belong to the caller
// until returned, one-shot ones go back by themselves.
class ParticleSystemManager : public SingletonBehaviour<ParticleSystemManager> {
public:
    using ObjectPool = Modules::General::Obsolete::ObjectPool;

    std::vector<AssetLink> systemHandlersAssetsLink;

    template <class V>
    void Fields(V& v) {
        v("systemHandlersAssetsLink", systemHandlersAssetsLink);
    }

    void OnEnable() override;
    void OnDisable() override;

    // A pooled copy of the named effect, active but not started; null for a
    // name without a loadable template.
    ParticleSystemHandler* CreateSystem(std::string_view name, bool isLooped, engine::Vector3 position,
                                        engine::Quaternion rotation, engine::Transform* parent,
                                        TransformMode transformMode);
    // A one-shot copy that starts at once and returns to its pool by itself.
    void PlaySystemOnce(std::string_view name, engine::Vector3 position, engine::Quaternion rotation,
                        engine::Transform* parent, TransformMode transformMode);
    // The same, its renderers sorted from `order` on and moved to the layer.
    void PlaySystemOnce(std::string_view name, engine::Vector3 position, engine::Quaternion rotation,
                        int sortingLayerID, int order, engine::Transform* parent, TransformMode transformMode);
    // A fresh copy of the linked effect that belongs to no pool; null with a
    // warning when it cannot be made.
    ParticleSystemHandler* CreateSystem(AssetLink& assetLink);

    static void SetLoop(ParticleSystemHandler* handler, bool loop);
    // The system and its active child systems.
    static void SetLoop(engine::ParticleSystem* particleSystem, bool loop);

    // The enabled renderers, in their present order, get order, order + 1, ...
    void SortSystem(ParticleSystemHandler* handler, int order);
    void SortSystem(ParticleSystemHandler* handler, int sortingLayerID, int order);
    void SortSystem(engine::ParticleSystem* particleSystem, int order);
    void SortSystem(engine::ParticleSystem* particleSystem, int sortingLayerID, int order);
    // Nothing for an invalid sorting layer.
    static void SetLayer(ParticleSystemHandler* handler, int sortingLayerID);
    static void SetLayer(engine::ParticleSystem* particleSystem, int sortingLayerID);

    // The pool made for a name, if any (tests, tools).
    ObjectPool* PoolOf(std::string_view name) const;

private:
    // Lets names be looked up without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    void GameManager_OnGamePreLoad();
    ObjectPool* PoolFor(std::string_view name);
    void SortCollected(int order);

    NameMap<AssetLink*> cachedSystemAssetsLink;
    NameMap<engine::Ref<ObjectPool>> cachedPools;
    std::vector<std::pair<int, engine::ParticleSystem*>> sortingList;
};
