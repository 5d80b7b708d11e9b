#pragma once

namespace engine {

// Frame time. Headless runs advance by a fixed step so runs repeat exactly;
// a window runs on the real clock. A time scale of 0 freezes scaled time.
class Time {
public:
    static float deltaTime();  // scaled
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since start
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Largest delta a real-time frame may report.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // The engine's side: one call per frame with the unscaled step.
    static void AdvanceFrame(double unscaledStep, double realtimeNow);
    static void Reset();
};

}  // namespace engine
