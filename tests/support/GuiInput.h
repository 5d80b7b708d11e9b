#pragma once
#include <optional>

#include "platform/core/Engine.h"
#include "platform/input/UIItem.h"
#include "platform/math/Vector2.h"

namespace testsupport {

// Where a GUI item is on the screen: the centre of its collider as the
// GUI camera of the highest depth that shows the item's layer sees it;
// none when the item has no collider or no GUI camera shows it there.
std::optional<engine::Vector2> ScreenPointOf(const engine::UIItem* item);

// A finger taps the item: the touch begins on it, ends there a frame later,
// and the two frames run. False, with nothing fed, when the item cannot be
// seen (ScreenPointOf); what the tap hits is the GUI's business, so an item
// covered by another is not clicked.
bool TapItem(engine::Engine& e, const engine::UIItem* item, int fingerId = 0);

// A finger presses the item, moves by `offset` screen pixels in `steps`
// equal moves, one a frame, and is lifted there; every frame runs.
bool DragItem(engine::Engine& e, const engine::UIItem* item, engine::Vector2 offset, int steps = 5, int fingerId = 0);

}  // namespace testsupport
