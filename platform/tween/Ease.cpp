/*
 * Turns a tween's time fraction into a value fraction with closed-form curves that run from 0 to
 * 1, within float rounding for the sine ones, and names each curve; no state is kept.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <iterator>

#include "platform/math/Mathf.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Two half-parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Mathf::PI));
    }
    // Reached by a value outside the enum, which then behaves as Linear.
    return t;
}

const char* ToString(Ease ease) {
    // Indexed by the enum's value, so the names must keep the enum's order; a negative value turns
    // into a huge index and gives "Unknown".
    static constexpr const char* names[] = {"Linear",   "InQuad",     "OutQuad", "InOutQuad", "InCubic",
                                            "OutCubic", "InOutCubic", "InSine",  "OutSine",   "InOutSine"};
    auto i = static_cast<std::size_t>(ease);
    return i < std::size(names) ? names[i] : "Unknown";
}

}  // namespace engine
