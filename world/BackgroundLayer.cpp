/*
 * Keeps a row of tiles that is extended on the left and shortened on the right as the background
 * moves. The tile list carries that order: its front is the rightmost tile, its back the leftmost,
 * so new tiles are placed from the back and old ones leave from the front. InitLayer must run
 * first, as it makes the first tile, records the default position and, for a tiling layer, sets up
 * the pool. Whether a pool exists then decides how the layer shrinks: by one tile, or by
 * destroying itself.
 */
#include "world/BackgroundLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flight/CameraController.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BackgroundLayer);
ENGINE_REGISTER_COMPONENT(BackgroundSpaceLayer);

using Modules::General::Obsolete::PoolableObjectInfo;
using Modules::General::Obsolete::PoolManager;

int BackgroundLayer::TilesFor(float length) const {
    const float period = LayerTileWidth();
    const float scaleX = transform()->lossyScale().x;
    // Keeps the division below away from zero. Otherwise the count rounds up: a length of 1000
    // with a period of 300 gives 4 tiles at scale 1, and 2 at scale 2.
    if (period <= 0.0f || scaleX == 0.0f) return 1;
    return static_cast<int>(std::ceil(length / period / scaleX));
}

void BackgroundLayer::InitLayer(float, bool isNeedTile) {
    // The first tile is made from the tile template here; a tiling layer's
    // pool copies that tile, so every layer has its own pool.
    engine::GameObject* first = backgroundTileTemplate.Instantiate(transform());
    if (!first) return;
    templateTile = first->transform();
    // Read before CreateTiles moves this tile; later positions and the y reset are based on it.
    defaultTileLocalPosition = templateTile->localPosition();
    if (!isNeedTile) {
        CreateTiles(1);
        return;
    }
    if (ObjectPool* pool = PoolManager::Instance()->PoolForObject(first)) {
        // Parked tiles go with the pool's object when the layer goes.
        pool->SetParent(pool->transform());
        layerPool = pool;
    }
    // Two screens are covered at the start: with a screen 1920 wide, a period of 1000 and scale 1,
    // that is 3840 / 1000, so 4 tiles.
    CreateTiles(TilesFor(DEFAULT_SCREENS_COUNT_FOR_TILE * CameraController::ScreenSizeInWorld().x));
}

void BackgroundLayer::CreateTiles(int count) {
    const int held = static_cast<int>(backgroundTiles.size());
    // Also keeps the upper bound of the clamp above zero. With 98 tiles held and a limit of 100, a
    // request for 5 makes 2.
    if (held >= maxTilesCount) return;
    count = std::clamp(count, 0, maxTilesCount - held);
    for (int i = 0; i < count; ++i) {
        engine::Transform* tile = nullptr;
        if (backgroundTiles.empty() && templateTile && !templateTileUsed) {
            tile = templateTile.get();
            templateTileUsed = true;
            if (ObjectPool* pool = layerPool.get()) {
                auto* info = tile->gameObject()->GetComponent<PoolableObjectInfo>();
                if (!info) info = tile->gameObject()->AddComponent<PoolableObjectInfo>();
                // This tile was never popped from the pool, yet DeleteTile will push it there like
                // the copies, so its pool record is filled in by hand.
                info->poolReference = pool;
                info->inPool = false;
            }
        } else if (ObjectPool* pool = layerPool.get()) {
            if (engine::GameObject* copy = pool->Pop()) tile = copy->transform();
        }
        // Reached when the pool yields nothing, or when there is no pool and the first tile is
        // used; a layer without a pool thus never holds more than one tile.
        if (!tile) return;
        if (tile->parent() != transform()) tile->SetParent(transform(), false);
        if (backgroundLayerType != BackgroundLayerType::Space) tile->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Must come before the tile joins the list, since the position is worked out from the last
        // tile there.
        SetTilePosition(tile);
        backgroundTiles.emplace_back(tile);
    }
}

void BackgroundLayer::SetTilePosition(engine::Transform* tile) {
    const float period = LayerTileWidth();
    // With a default x of 0 and a period of 300, the first tile lands at -150 and the next ones at
    // -450 and -750.
    float x = defaultTileLocalPosition.x - period / 2.0f;
    if (!backgroundTiles.empty()) {
        if (engine::Transform* last = backgroundTiles.back().get()) x = last->localPosition().x - period;
    }
    tile->SetLocalPosition({x, defaultTileLocalPosition.y, defaultTileLocalPosition.z});
}

void BackgroundLayer::IncreaseLayer(float xLength) { CreateTiles(TilesFor(xLength)); }

void BackgroundLayer::UpdateLayer(engine::Vector2 offset) {
    // The tiles move and the layer's own transform stays: an offset of 10 at a relative speed of
    // 0.5 shifts them by 5.
    const engine::Vector3 move{offset.x * relativeSpeed.x, offset.y * relativeSpeed.y, 0.0f};
    // A world move is the same local move for every tile under one parent:
    // worked out once per parent, not through the whole chain per tile.
    const engine::Transform* lastParent = nullptr;
    engine::Vector3 localMove = move;
    bool first = true;
    for (const auto& tile : backgroundTiles) {
        engine::Transform* t = tile.get();
        if (!t) continue;
        if (first || t->parent() != lastParent) {
            lastParent = t->parent();
            localMove = lastParent ? lastParent->InverseTransformVector(move) : move;
            first = false;
        }
        t->SetLocalPosition(t->localPosition() + localMove);
    }
}

void BackgroundSpaceLayer::UpdateLayer(engine::Vector2 offset) {
    const engine::Vector3 move{offset.x * relativeSpeed.x, offset.y * relativeSpeed.y, 0.0f};
    for (const auto& tile : backgroundTiles) {
        engine::Transform* t = tile.get();
        if (!t) continue;
        engine::Vector3 p = t->localPosition() + move;
        // With the default band, a tile at 1990 moved up by 30 stops at 2000. The minimum must not
        // exceed the maximum, or the clamp is undefined.
        p.y = std::clamp(p.y, minLayerHeight, maxLayerHeight);
        t->SetLocalPosition(p);
    }
}

void BackgroundLayer::DeleteTile() {
    ObjectPool* pool = layerPool.get();
    if (!pool) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (backgroundTiles.empty()) return;
    engine::Transform* tile = backgroundTiles.front().get();
    // The entry goes even if its tile no longer exists, so a dead reference can't hold up the
    // tiles behind it.
    backgroundTiles.erase(backgroundTiles.begin());
    if (tile) pool->Push(tile->gameObject());
}

void BackgroundLayer::DeleteTiles() {
    // The count is taken beforehand because DeleteTile shortens the list as it goes. Without a
    // pool it leaves the list alone, hence the clear afterwards.
    for (std::size_t i = 0, n = backgroundTiles.size(); i < n; ++i) DeleteTile();
    backgroundTiles.clear();
}

void BackgroundLayer::ResetTilesYPosition() {
    for (const auto& tile : backgroundTiles) {
        if (engine::Transform* t = tile.get()) {
            engine::Vector3 p = t->localPosition();
            p.y = defaultTileLocalPosition.y;
            t->SetLocalPosition(p);
        }
    }
}

float BackgroundLayer::LayerLeftBorder() const {
    if (backgroundTiles.empty() || !backgroundTiles.back()) return transform()->position().x;
    // Treats a tile's position as its middle: at x 900 with a period of 300 the left edge is 750.
    return backgroundTiles.back()->position().x - LayerTileWidth() / 2.0f;
}

float BackgroundLayer::FirstTileLeftBorder() const {
    if (backgroundTiles.empty() || !backgroundTiles.front()) return transform()->position().x;
    // Takes off a whole period, not half: the same tile gives 600, so it has to travel further
    // before Background drops it.
    return backgroundTiles.front()->position().x - LayerTileWidth();
}

void BackgroundLayer::OnDestroy() {
    if (ObjectPool* pool = layerPool.get()) {
        // The pool leaves the manager's records before its object is destroyed.
        if (PoolManager* manager = PoolManager::InstanceIfExist()) manager->RemoveObjectPool(pool);
        engine::Object::Destroy(pool->gameObject());
    }
    layerPool = nullptr;
}

void BackgroundLayer::Align() {
    // The bounds start crossed over, so if no mesh has a vertex, left stays greater than right and
    // layerWidth keeps its value.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (engine::MeshFilter* filter : GetComponentsInChildren<engine::MeshFilter>(true)) {
        const auto& mesh = filter->sharedMesh();
        if (!mesh || mesh->vertices().empty()) continue;
        for (const engine::Vector3& vertex : mesh->vertices()) {
            // Measured in world space, so the scale of the meshes and their parents counts towards
            // the width.
            const float x = filter->transform()->TransformPoint(vertex).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (left <= right) layerWidth = right - left;
}
