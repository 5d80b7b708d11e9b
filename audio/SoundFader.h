/*
 * Computes a volume factor from 0 to 1 by linear interpolation over an Elapsed time that the
 * caller moves on.
 */
#pragma once
#include <algorithm>

// A fade's shape; the sound object moves Elapsed on.
class SoundFader {
public:
    float fadeDuration = 0.0f;
    float initialValue = 1.0f;
    float targetValue = 1.0f;
    float Elapsed = 0.0f;

    float Fade() const {
        float v = targetValue;
        if (fadeDuration > 0.0f) {
            // Fading out over 2 seconds with Elapsed at 0.5 gives t = 0.25 and a factor of 0.75.
            const float t = std::clamp(Elapsed / fadeDuration, 0.0f, 1.0f);
            v = initialValue + (targetValue - initialValue) * t;
        }
        return std::clamp(v, 0.0f, 1.0f);
    }
    bool IsFading() const { return Elapsed < fadeDuration; }
    // A running fade is picked up at its current factor, so reversing it causes no jump in volume.
    void FadeIn(float time) { Start(time, IsFading() ? Fade() : 0.0f, 1.0f); }
    void FadeOut(float time) { Start(time, IsFading() ? Fade() : 1.0f, 0.0f); }
    void Reset() { *this = SoundFader{}; }

private:
    void Start(float time, float from, float to) {
        fadeDuration = time;
        initialValue = from;
        targetValue = to;
        Elapsed = 0.0f;
    }
};
