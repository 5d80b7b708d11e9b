#pragma once

namespace engine {

// Easing of a tween: maps the time fraction 0..1 to the value fraction.
enum class Ease : int {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// The ease a tween has unless one is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction; `t` is clamped to 0..1 first.
float Evaluate(Ease ease, float t);
const char* ToString(Ease ease);

}  // namespace engine
