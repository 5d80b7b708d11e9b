/*
 * Steps the engine until a condition holds, testing it before each frame and once more after the
 * last, so work finished by the final frame still counts.
 */
#include "support/RealTimeFrames.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool RunFramesUntil(engine::Engine& e, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        e.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace testsupport
