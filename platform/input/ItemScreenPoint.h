#pragma once
#include <optional>

#include "platform/math/Vector2.h"

namespace engine {

class UIItem;

// Where a GUI item is on the screen: the centre of its collider as the GUI
// camera of the highest depth that shows the item's layer sees it; none when
// the item is gone, has no collider or no GUI camera shows it there.
std::optional<Vector2> ItemScreenPoint(const UIItem* item);

}  // namespace engine
