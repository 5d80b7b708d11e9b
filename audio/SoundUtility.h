#pragma once
#include <cmath>

class SoundUtility {
public:
    // Semitones to a playback rate factor.
    static float TransformPitch(float semitones) { return std::pow(2.0f, semitones / 12.0f); }
};
