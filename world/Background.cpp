/*
 * Builds a location's background from layer templates, moves the layers with the offset it is
 * given, and now and then has them grow or shed tiles around the camera. InitBackground comes
 * first, since it makes the layers and sets the growth step and the tiling flag that the later
 * checks read. Layers that have been destroyed are noticed in UpdateBackground, which drops them
 * and announces the end of the background with the last one. The start scene adds a search for
 * marker transforms.
 */
#include "world/Background.h"

#include <limits>
#include <string>

#include "flight/CameraController.h"
#include "flight/Ground.h"
#include "framework/CustomDebug.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/BackgroundManager.h"

ENGINE_REGISTER_COMPONENT(Background);
ENGINE_REGISTER_COMPONENT(StartBackground);
ENGINE_REGISTER_COMPONENT(ScriptForFindingElements);

engine::Event<Background*>& Background::OnBackgroundEnd() {
    static engine::Event<Background*> event;
    static engine::StaticReset reset{"Background::OnBackgroundEnd", [] { event.Clear(); }};
    return event;
}

void Background::InitBackground(float scoreCoefficient, float xOffset, bool isNeedTile) {
    isTilingBackground = isNeedTile;
    backgroundIncreasingWidth = CameraController::ScreenSizeInWorld().x;
    gameScoreCoefficient = scoreCoefficient;
    for (const engine::TemplateRef& layerTemplate : layersTemplates) {
        const engine::Template* source = layerTemplate.Get();
        if (!source) continue;
        // The template's root supplies only the depth; x comes from the caller and y starts at
        // zero.
        const float z = source->data()->root.position.z;
        auto* layer = layerTemplate.Instantiate<BackgroundLayer>(transform());
        if (!layer) continue;
        engine::Transform* t = layer->transform();
        t->SetLocalPosition({xOffset, 0.0f, z});
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Runs after the scale is set, because the layer divides by its world x scale to count its
        // tiles.
        layer->InitLayer(scoreCoefficient, isTilingBackground);
        if (layer->GetBackgroundLayerType() == BackgroundLayerType::Decals) decalsSpeed = layer->RelativeSpeed();
        layers.emplace_back(layer);
    }
}

void Background::UpdateBackground(float deltaTime, engine::Vector2 offset) {
    // Last to first, so that a layer may go during the walk.
    for (std::size_t i = layers.size(); i-- > 0;) {
        if (BackgroundLayer* layer = layers[i].get()) {
            layer->UpdateLayer(offset);
            continue;
        }
        // Erasing shifts only layers already visited. The list can run empty only at i = 0, so the
        // walk ends with the event.
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(i));
        if (layers.empty()) OnBackgroundEnd().Invoke(this);
    }
    if (Ground* ground = CachedGround()) ground->UpdateGround(offset);
    CheckBackgroundWidth(deltaTime);
}

void Background::CheckBackgroundWidth(float deltaTime) {
    checkLeftBorderTimer += deltaTime;
    // With frames of 0.02 s the timer reads 0.02, 0.04, 0.06, so the borders are checked on the
    // third frame.
    if (checkLeftBorderTimer < INTERVAL_BETWEEN_CHECK_LEFT_BORDERS) return;
    checkLeftBorderTimer = 0.0f;
    const float camLeft = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
    const float camRight =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0.0f, 0.0f}).x;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        BackgroundLayer* layer = layers[i].get();
        // A destroyed layer can stay in the list until its reference reads null, and must not be
        // grown or deleted again meanwhile.
        if (!layer || layer->gameObject()->IsDestroyPending()) continue;
        // With the camera's left edge at 5000, the layer grows once its left border is at 4000 or
        // further right.
        if (isTilingBackground && camLeft - MIN_OUT_OF_CAMERA_BACKGROUND_WIDTH <= layer->LayerLeftBorder()) {
            layer->IncreaseLayer(backgroundIncreasingWidth);
        }
        // With the right edge at 7000, a tile goes once this border reaches 8000, one per layer
        // and check. A layer without a pool is destroyed whole here, which is how an untiled
        // background comes to its end.
        if (camRight + MIN_OUT_OF_CAMERA_BACKGROUND_WIDTH <= layer->FirstTileLeftBorder()) layer->DeleteTile();
    }
}

// Emptying the list here means the next update finds no layer to drop, so OnBackgroundEnd is not
// raised.
void Background::DeleteLayers() {
    for (const auto& layer : layers) {
        if (BackgroundLayer* l = layer.get()) l->DeleteTiles();
    }
    layers.clear();
}

void Background::ResetTilesLocalYPosition() {
    for (const auto& layer : layers) {
        if (BackgroundLayer* l = layer.get()) l->ResetTilesYPosition();
    }
}

float Background::BackgroundHeight() const {
    const BackgroundManager* manager = BackgroundManager::InstanceIfExist();
    return transform()->position().y + (manager ? manager->BackgroundHeight() : 0.0f);
}

float Background::LeftBackgroundBorder() const {
    float border = std::numeric_limits<float>::max();
    for (const auto& layer : layers) {
        const BackgroundLayer* l = layer.get();
        if (l && l->GetBackgroundLayerType() == BackgroundLayerType::Ground) {
            border = std::min(border, l->LayerLeftBorder());
        }
    }
    return border;
}

Ground* Background::CachedGround() {
    if (!groundLookedUp) {
        for (Ground* ground : GetComponentsInChildren<Ground>(true)) {
            cachedGround = ground;
            break;
        }
        // A failed search counts too: if the ground comes with a layer, a call before
        // InitBackground would leave this null from then on.
        groundLookedUp = true;
    }
    return cachedGround.get();
}

engine::Transform* StartBackground::GetCurrentElementTransform(ElementType elementType) const {
    for (ScriptForFindingElements* marker : GetComponentsInChildren<ScriptForFindingElements>(true)) {
        if (marker->elementTransformType == elementType) return marker->transform();
    }
    CustomDebug::LogWarning("Element Transform with type " + engine::EnumToString(elementType) + " not found");
    return nullptr;
}
