/*
 * Turns taps and drags on a GUI item into touch input at the item's screen point, running frames
 * so that the engine handles them.
 */
#include "support/GuiInput.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ItemScreenPoint.h"

namespace testsupport {

std::optional<engine::Vector2> ScreenPointOf(const engine::UIItem* item) { return engine::ItemScreenPoint(item); }

bool TapItem(engine::Engine& e, const engine::UIItem* item, int fingerId) {
    auto at = ScreenPointOf(item);
    if (!at) return false;
    engine::Input::FeedTap(fingerId, *at);
    e.RunFrames(2);
    return true;
}

bool DragItem(engine::Engine& e, const engine::UIItem* item, engine::Vector2 offset, int steps, int fingerId) {
    auto from = ScreenPointOf(item);
    if (!from) return false;
    steps = std::max(steps, 1);
    engine::Input::FeedTouchBegin(fingerId, *from);
    e.RunFrame();
    engine::Vector2 at = *from;
    for (int i = 1; i <= steps; ++i) {
        // Each point is computed from the start, so rounding does not build up: an offset of 100
        // in 5 steps gives 20, 40, 60, 80 and 100. With press and lift that takes 7 frames.
        at = *from + offset * (static_cast<float>(i) / static_cast<float>(steps));
        engine::Input::FeedTouchMove(fingerId, at);
        e.RunFrame();
    }
    engine::Input::FeedTouchEnd(fingerId, at);
    e.RunFrame();
    return true;
}

}  // namespace testsupport
