#include "screens/TweensControlInfo.h"

#include "flight/CameraController.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "screens/GUIManager.h"

void TweensControlInfo::InitializeOffsetCellPosition(engine::Vector3 gameWorldPosition) {
    PlaceOffsetCells(gameWorldPosition, rightTweenCellSize.get(), bottomTweenCellSize.get());
}

engine::Vector3 TweensControlInfo::ScreenPointOf(engine::Vector3 gameWorldPosition) {
    CameraController* cameras = CameraController::InstanceIfExist();
    engine::Camera* camera = cameras && cameras->mainCamera ? cameras->mainCamera->screenCamera() : nullptr;
    return camera ? camera->WorldToScreenPoint(gameWorldPosition) : gameWorldPosition;
}

namespace {

void PlaceAt(engine::Vector3 p, Modules::Legacy::Tweens::TweenGUICellSize* rightTween,
             Modules::Legacy::Tweens::TweenGUICellSize* bottomTween) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float multiplier = GUIManager::GUIMultiplier();
    if (width <= 0.0f || height <= 0.0f || multiplier <= 0.0f) return;
    if (bottomTween) {
        bottomTween->beginSize = p.y / height / multiplier * static_cast<float>(ScreenDimensions::Height());
        bottomTween->SetBeginStateImmediately();
    }
    if (rightTween) {
        rightTween->beginSize = (1.0f - p.x / width) / multiplier * static_cast<float>(ScreenDimensions::Width());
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
