#pragma once
#include "platform/math/Vector2.h"
#include "world/BackgroundType.h"

class Level;
class ObstacleGeneral;

// What the course objects read of the running level, its background and the
// upgrades, in one place.
namespace CourseContext {
// The levels manager's current level, or null.
Level* CurrentLevel();
// The current background's decal speed; zero without one.
engine::Vector2 CurrentDecalsSpeed();
// The current background's type; false without one.
bool CurrentBackgroundType(BackgroundType& type);
// The factor on the random part of an obstacle's gap for the current background.
float GapMultiplier(const ObstacleGeneral& obstacle);
// The velocity-increasing upgrade's x factor, 1 without that upgrade.
float VelocityIncreasingXMultiplier();
}  // namespace CourseContext
