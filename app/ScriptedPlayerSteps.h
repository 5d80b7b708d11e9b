#pragma once
// What the scripted player's parts (menu, run, results, chest) share: its
// pace and the ways it finds what to tap.
#include <optional>

#include "platform/math/Vector2.h"

namespace engine {
class Transform;
class UIItem;
}  // namespace engine
class Level;

namespace scripted {

constexpr int kFramesPerSecond = 60;
// Frames to wait after a tap before tapping the same step again.
constexpr int kTapRepeatFrames = 30;
constexpr int kMaxRunFrames = 60 * kFramesPerSecond * 10;

Level* CurrentLevel();
// The tutorial's touch blocker eats taps for a moment after a hint comes up.
bool IsTutorialTouchBlocked();
bool UnderTutorial();
// The first active UI item of that name under the root; a name with a slash is a path from the root.
engine::UIItem* FindItem(engine::Transform* root, const char* name);
// Where the item is on the screen; none while it is switched off.
std::optional<engine::Vector2> ScreenPointOf(const engine::UIItem* item);

}  // namespace scripted
