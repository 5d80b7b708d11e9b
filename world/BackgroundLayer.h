#pragma once
#include <span>
#include <vector>

#include "framework/pool/ObjectPool.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"

enum class BackgroundLayerType : int { None = 0, Ground = 1, House = 2, Tree = 3, Board = 4, Decals = 5, Space = 6 };

inline std::span<const engine::EnumEntry<BackgroundLayerType>> EnumNames(BackgroundLayerType) {
    using B = BackgroundLayerType;
    static constexpr engine::EnumEntry<B> names[] = {{B::None, "None"},  {B::Ground, "Ground"}, {B::House, "House"},
                                                     {B::Tree, "Tree"},  {B::Board, "Board"},   {B::Decals, "Decals"},
                                                     {B::Space, "Space"}};
    return names;
}

// One parallax layer of a background: a row of identical tiles running
// leftwards from the layer's origin that moves with a fixed fraction of the
// camera's movement. Tiling layers take their tiles from a pool of the tile
// template, grow ahead of the camera and drop tiles far behind it.
class BackgroundLayer : public engine::Component {
public:
    using ObjectPool = Modules::General::Obsolete::ObjectPool;

    static constexpr int DEFAULT_SCREENS_COUNT_FOR_TILE = 2;

    float layerWidth = 0.0f;
    float widthBetweenTiles = 0.0f;
    // The tile's template; its root position is the first tile's local one.
    engine::TemplateRef backgroundTileTemplate;
    engine::Vector2 relativeSpeed;
    BackgroundLayerType backgroundLayerType = BackgroundLayerType::None;
    int maxTilesCount = 100;

    template <class V>
    void Fields(V& v) {
        v("layerWidth", layerWidth);
        v("widthBetweenTiles", widthBetweenTiles);
        v("backgroundTileTemplate", backgroundTileTemplate);
        v("relativeSpeed", relativeSpeed);
        v("backgroundLayerType", backgroundLayerType);
        v("maxTilesCount", maxTilesCount);
    }

    void OnDestroy() override;

    virtual void InitLayer(float scoreCoefficient, bool isNeedTile);
    virtual void UpdateLayer(engine::Vector2 offset);
    virtual void SetTilePosition(engine::Transform* tile);

    // Adds the tiles that cover `xLength` more.
    void IncreaseLayer(float xLength);
    void CreateTiles(int count);
    // Pooled: the rightmost tile goes back to the pool. Unpooled: the whole
    // layer is destroyed.
    void DeleteTile();
    void DeleteTiles();
    void ResetTilesYPosition();
    // Sets `layerWidth` to the horizontal extent of the child meshes.
    void Align();

    // World x of the left edge of the leftmost tile (the layer's x without tiles).
    float LayerLeftBorder() const;
    // World x one period left of the rightmost tile (the layer's x without tiles).
    float FirstTileLeftBorder() const;
    float LayerTileWidth() const { return layerWidth + widthBetweenTiles; }
    engine::Vector2 RelativeSpeed() const { return relativeSpeed; }
    BackgroundLayerType GetBackgroundLayerType() const { return backgroundLayerType; }
    float WidthBetweenTiles() const { return widthBetweenTiles; }
    void SetWidthBetweenTiles(float value) { widthBetweenTiles = value; }
    const std::vector<engine::Ref<engine::Transform>>& BackgroundTiles() const { return backgroundTiles; }
    engine::Vector3 DefaultTileLocalPosition() const { return defaultTileLocalPosition; }

protected:
    // How many tiles cover `length` world units at the layer's world x scale.
    int TilesFor(float length) const;

    engine::Vector3 defaultTileLocalPosition;
    // The first tile, made from the tile template; a tiling layer's pool
    // copies it.
    engine::Ref<engine::Transform> templateTile;
    bool templateTileUsed = false;
    // Rightmost first.
    std::vector<engine::Ref<engine::Transform>> backgroundTiles;
    engine::Ref<ObjectPool> layerPool;
};

// The space background's layer: moves its tiles in local space and keeps
// them within a height band.
class BackgroundSpaceLayer : public BackgroundLayer {
public:
    float minLayerHeight = 1000.0f;
    float maxLayerHeight = 2000.0f;

    template <class V>
    void Fields(V& v) {
        BackgroundLayer::Fields(v);
        v("minLayerHeight", minLayerHeight);
        v("maxLayerHeight", maxLayerHeight);
    }

    void UpdateLayer(engine::Vector2 offset) override;
};
