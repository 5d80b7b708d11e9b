#pragma once
#include "guikit/control/GUIControl.h"
#include "guikit/tweens/SceneTweens.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

// A hint placed over a point of the game world by two spacer cells that
// offset it from the screen's right and bottom.
struct TweensControlInfo {
    engine::Ref<GUIControl> control;
    engine::Ref<Modules::Legacy::Tweens::TweenGUICellSize> rightTweenCellSize;
    engine::Ref<Modules::Legacy::Tweens::TweenGUICellSize> bottomTweenCellSize;

    template <class V>
    void Fields(V& v) {
        v("control", control);
        v("rightTweenCellSize", rightTweenCellSize);
        v("bottomTweenCellSize", bottomTweenCellSize);
    }

    GUIControl* Control() const { return control.get(); }
    void InitializeOffsetCellPosition(engine::Vector3 gameWorldPosition);
    // The same placing for any two spacer tweens.
    static void PlaceOffsetCells(engine::Vector3 gameWorldPosition,
                                 Modules::Legacy::Tweens::TweenGUICellSize* rightTween,
                                 Modules::Legacy::Tweens::TweenGUICellSize* bottomTween);
    // The game camera's screen pixel of a world point (the point itself
    // without a course camera).
    static engine::Vector3 ScreenPointOf(engine::Vector3 gameWorldPosition);
    // Places the hint over a screen pixel.
    void PlaceAtScreenPoint(engine::Vector3 screenPoint);
};
