/*
 * Paces a loop by sleeping to a deadline that moves on one period per call, so the frame's own
 * work comes out of the sleep.
 */
#include "platform/render/FramePacer.h"

#include <thread>

#include "platform/core/Time.h"

namespace engine {

void FramePacer::Wait() {
    using Clock = std::chrono::steady_clock;
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = Clock::now();
    if (!started_ || now - next_ > period) {
        next_ = now;
        started_ = true;
    }
    // At 60 fps, a call 10 ms after the last deadline sleeps about 6.7 ms.
    next_ += period;
    std::this_thread::sleep_until(next_);
}

}  // namespace engine
