/*
 * Holds the frame clock in one struct that the getters read and AdvanceFrame moves forward. Totals
 * build up in double and are narrowed to float only on reading, which limits rounding drift in
 * long runs. Access takes no lock.
 */
#include "platform/core/Time.h"

#include "platform/core/StaticState.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

struct State {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f;
};

State s;
StaticReset reset_{"engine::Time", [] { s = State{}; }};

}  // namespace

float Time::deltaTime() { return static_cast<float>(s.delta); }
float Time::unscaledDeltaTime() { return static_cast<float>(s.unscaledDelta); }
float Time::time() { return static_cast<float>(s.time); }
float Time::unscaledTime() { return static_cast<float>(s.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(s.realtime); }
double Time::timeAsDouble() { return s.time; }
double Time::unscaledTimeAsDouble() { return s.unscaledTime; }
double Time::realtimeSinceStartupAsDouble() { return s.realtime; }
float Time::timeScale() { return s.timeScale; }
// A negative scale is stored as 0, so -2 freezes scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::frameCount() { return s.frameCount; }
int Time::targetFrameRate() { return s.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }
float Time::maximumDeltaTime() { return s.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { s.maximumDeltaTime = seconds; }

// The step is taken as given; maximumDeltaTime is not applied here.
void Time::AdvanceFrame(double unscaledStep, double realtimeNow) {
    s.frameCount++;
    s.unscaledDelta = unscaledStep;
    // With a step of 0.02 and a scale of 0.5, time gains 0.01 and unscaledTime 0.02.
    s.delta = unscaledStep * s.timeScale;
    s.unscaledTime += s.unscaledDelta;
    s.time += s.delta;
    s.realtime = realtimeNow;
}

void Time::Reset() { s = State{}; }

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
    // Passing the scaled delta makes the smoothing follow the time scale, with a step of 0 while
    // time is frozen.
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

}  // namespace engine
