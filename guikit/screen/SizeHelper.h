/*
 * Offers the choices and static functions that turn values authored for the base screen into
 * values for the current one. A caller picks a SizeFactor for the ratio, in some calls a Fit that
 * replaces an axis with a screen measure, and a RoundFloatEnum for the precision, and they take
 * effect in that order. The class holds no object state, so its functions can be called from
 * anywhere once the screen and the settings are available. The EnumNames overloads pair each
 * enumerator with its text.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
// Used here through pointers alone, so declarations are enough and users of this header need not
// include the engine's component headers.
class BoxCollider;
class BaseSprite;
class Transform;
class UIMaskBase;
}  // namespace engine

// Chooses which ratio multiplies x and which multiplies y.
enum class SizeFactor : int {
    One = 0,
    MaxFactor = 1,
    MinFactor = 2,
    // Width ratio for x and height ratio for y, which can change the proportions: with ratios 1.25
    // and 1.125, 100 x 100 becomes 125 x 112.5.
    TwoFactor = 3,
    HeightFactor = 4,
    WidthFactor = 5,
    // The two ratios swapped: x takes the height ratio and y the width ratio.
    MirrorTwoFactor = 6,
    OnlyWidhtFactor = 7,
    OnlyHeightFactor = 8,
};
// The argument's value is ignored; its type picks the overload. The array is static, so the
// returned span stays valid after the call. A new enumerator needs its own entry here.
inline std::span<const engine::EnumEntry<SizeFactor>> EnumNames(SizeFactor) {
    static constexpr engine::EnumEntry<SizeFactor> names[] = {{SizeFactor::One, "One"},
                                                              {SizeFactor::MaxFactor, "MaxFactor"},
                                                              {SizeFactor::MinFactor, "MinFactor"},
                                                              {SizeFactor::TwoFactor, "TwoFactor"},
                                                              {SizeFactor::HeightFactor, "HeightFactor"},
                                                              {SizeFactor::WidthFactor, "WidthFactor"},
                                                              {SizeFactor::MirrorTwoFactor, "MirrorTwoFactor"},
                                                              {SizeFactor::OnlyWidhtFactor, "OnlyWidhtFactor"},
                                                              {SizeFactor::OnlyHeightFactor, "OnlyHeightFactor"}};
    return names;
}

enum class Fit : int { DontFit = 0, Height = 1, Width = 2, Full = 3 };
inline std::span<const engine::EnumEntry<Fit>> EnumNames(Fit) {
    static constexpr engine::EnumEntry<Fit> names[] = {
        {Fit::DontFit, "DontFit"}, {Fit::Height, "Height"}, {Fit::Width, "Width"}, {Fit::Full, "Full"}};
    return names;
}

// The value is the power of ten used by RoundFloat, so an enumerator's number must equal its count
// of decimals. DontRoundFloat is tested before the power is taken.
enum class RoundFloatEnum : int {
    DontRoundFloat = -1,
    RoundToInteger = 0,
    RoundTo1DiginAfterPoint = 1,
    RoundTo2DiginAfterPoint = 2,
    RoundTo3DiginAfterPoint = 3,
    RoundTo4DiginAfterPoint = 4,
};
inline std::span<const engine::EnumEntry<RoundFloatEnum>> EnumNames(RoundFloatEnum) {
    static constexpr engine::EnumEntry<RoundFloatEnum> names[] = {
        {RoundFloatEnum::DontRoundFloat, "DontRoundFloat"},
        {RoundFloatEnum::RoundToInteger, "RoundToInteger"},
        {RoundFloatEnum::RoundTo1DiginAfterPoint, "RoundTo1DiginAfterPoint"},
        {RoundFloatEnum::RoundTo2DiginAfterPoint, "RoundTo2DiginAfterPoint"},
        {RoundFloatEnum::RoundTo3DiginAfterPoint, "RoundTo3DiginAfterPoint"},
        {RoundFloatEnum::RoundTo4DiginAfterPoint, "RoundTo4DiginAfterPoint"}};
    return names;
}

// Fit factors between the GUI size (ScreenDimensions) and the reference size
// of SizeHelperSettings, and rescaling by them. The factors are computed on
// first use from the base sizes then in force and kept for the run.
class SizeHelper {
public:
    // Above 1 when the screen is taller in proportion than the base, below 1 when it is wider.
    static float Factor();  // HeightFactor / WidthFactor
    static float HeightFactor();
    static float WidthFactor();
    // Scaling the base rectangle by MaxFactor covers the whole screen and may overhang on one
    // axis; MinFactor keeps it within the screen on both.
    static float MaxFactor();
    static float MinFactor();
    static engine::Vector2 Factors() { return {WidthFactor(), HeightFactor()}; }

    // Half away from zero at the chosen digit.
    static float RoundFloat(float value, RoundFloatEnum pref);
    static engine::Vector2 RoundVector2(engine::Vector2 v, RoundFloatEnum pref);
    static engine::Vector3 RoundVector3(engine::Vector3 v, RoundFloatEnum pref);

    // z is always kept.
    static engine::Vector3 RecalculateByFactor(engine::Vector3 v, SizeFactor type);
    // With half set, the fitted axes get half the screen measure.
    static engine::Vector3 RecalculateByFit(engine::Vector3 v, Fit fit, bool half);
    static engine::Vector3 RecalculatePosition(engine::Vector3 v, SizeFactor type, RoundFloatEnum pref);
    // Types that scale x and y differently return the value as it is.
    static float RecalculateValue(float value, SizeFactor type);

    // Each does nothing without its target.
    static void RecalculatePosition(engine::Transform* transform, SizeFactor type, RoundFloatEnum pref);
    static void RecalculateScale(engine::Transform* transform, SizeFactor type, RoundFloatEnum pref);
    static void RecalculateMask(engine::UIMaskBase* mask, SizeFactor type, RoundFloatEnum pref);
    static void RecalculateCollider(engine::BoxCollider* collider, SizeFactor type, Fit fit, RoundFloatEnum pref);
    static void RecalculateSizeSprite(engine::BaseSprite* sprite, SizeFactor type, Fit fit, RoundFloatEnum pref);
};
