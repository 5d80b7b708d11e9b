/*
 * Turns a point of the game world or a pixel of the screen into the sizes of two spacer cells, so
 * that what is laid out after them lands on that spot. World points first go through
 * ScreenPointOf, pixels skip that step, and both paths meet in PlaceAt. PlaceAt measures from the
 * root layouter if it can, and otherwise falls back to the pixel's share of the screen.
 */
#include "screens/TweensControlInfo.h"

#include "flight/CameraController.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "screens/GUIManager.h"

void TweensControlInfo::InitializeOffsetCellPosition(engine::Vector3 gameWorldPosition) {
    PlaceOffsetCells(gameWorldPosition, rightTweenCellSize.get(), bottomTweenCellSize.get());
}

engine::Vector3 TweensControlInfo::ScreenPointOf(engine::Vector3 gameWorldPosition) {
    CameraController* cameras = CameraController::InstanceIfExist();
    // The controller, its main camera and the screen camera can each be missing; the point is then
    // handed on unchanged and PlaceAt reads it as a pixel.
    engine::Camera* camera = cameras && cameras->mainCamera ? cameras->mainCamera->screenCamera() : nullptr;
    return camera ? camera->WorldToScreenPoint(gameWorldPosition) : gameWorldPosition;
}

namespace {

// The root layouter the spacer cells are laid out from.
engine::Transform* LayoutRootOf(Modules::Legacy::Tweens::TweenGUICellSize* tween) {
    // Climbs from the tween's own transform to the nearest ancestor whose layouter reports itself
    // as root, passing over nested layouters. A null tween or a chain without a root gives null,
    // which sends PlaceAt to its fallback.
    for (engine::Transform* t = tween ? tween->transform() : nullptr; t; t = t->parent()) {
        auto* layouter = t->gameObject()->GetComponent<GUILayouter>();
        if (layouter && layouter->IsRootLayouter()) return t;
    }
    return nullptr;
}

void PlaceAt(engine::Vector3 p, Modules::Legacy::Tweens::TweenGUICellSize* rightTween,
             Modules::Legacy::Tweens::TweenGUICellSize* bottomTween) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float multiplier = GUIManager::GUIMultiplier();
    // All three are divisors below, so a zero would give an infinite size. On this early return
    // the spacers keep the sizes they had.
    if (width <= 0.0f || height <= 0.0f || multiplier <= 0.0f) return;
    // The spacers run left and up from their root, which the template sets
    // at the screen's corner of the layout's own aspect; at another aspect
    // the corner is elsewhere, so the spot is measured from the root itself.
    engine::Transform* root = LayoutRootOf(bottomTween ? bottomTween : rightTween);
    const bool measured = root && GUIManager::InstanceIfExist();
    const engine::Vector3 local =
        measured ? root->InverseTransformPoint(GUIManager::ScreenToWorldPoint(p)) : engine::Vector3{};
    if (bottomTween) {
        // In the fallback a pixel at y 480 on a screen 1920 high is a quarter of the way up, so
        // with a multiplier of 1 the spacer gets a quarter of ScreenDimensions::Height().
        bottomTween->beginSize = measured ? local.y / multiplier
                                          : p.y / height / multiplier * static_cast<float>(ScreenDimensions::Height());
        bottomTween->SetBeginStateImmediately();
    }
    if (rightTween) {
        // The size grows to the left, so the sign of x is turned: local x -300 gives 300 at a
        // multiplier of 1. The fallback mirrors x for the same reason: a pixel at 0.75 of the
        // width leaves 0.25 up to the right edge.
        rightTween->beginSize = measured
                                    ? -local.x / multiplier
                                    : (1.0f - p.x / width) / multiplier * static_cast<float>(ScreenDimensions::Width());
        rightTween->SetBeginStateImmediately();
    }
}

}  // namespace

void TweensControlInfo::PlaceOffsetCells(engine::Vector3 gameWorldPosition,
                                         Modules::Legacy::Tweens::TweenGUICellSize* rightTween,
                                         Modules::Legacy::Tweens::TweenGUICellSize* bottomTween) {
    PlaceAt(ScreenPointOf(gameWorldPosition), rightTween, bottomTween);
}

void TweensControlInfo::PlaceAtScreenPoint(engine::Vector3 screenPoint) {
    PlaceAt(screenPoint, rightTweenCellSize.get(), bottomTweenCellSize.get());
}
