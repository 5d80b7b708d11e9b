#pragma once

// Axes a camera shake leaves alone; flags.
enum class CameraShakeConstraints : int { None = 0, FreezeX = 1, FreezeY = 2 };
