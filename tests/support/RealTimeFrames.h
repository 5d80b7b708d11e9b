#pragma once
#include <functional>

#include "platform/core/Engine.h"

namespace testsupport {

// Runs frames with a short real sleep after each until `done` holds, for
// work that finishes on other threads in real time (network transfers);
// bounded by maxFrames. Returns whether `done` held.
bool RunFramesUntil(engine::Engine& e, const std::function<bool()>& done, int maxFrames = 3000);

}  // namespace testsupport
