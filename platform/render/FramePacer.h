#pragma once
#include <chrono>

namespace engine {

// Holds a real-time frame loop to the target frame rate
// (Time::targetFrameRate(), 60 when it is not set).
class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;

    // Sleeps until the next frame is due. A loop that fell more than a
    // frame behind starts its schedule afresh rather than hurrying to catch up.
    void Wait();

private:
    std::chrono::steady_clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
