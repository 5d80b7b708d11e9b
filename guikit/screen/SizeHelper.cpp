/*
 * Scales vectors, transforms, masks, colliders and sprites by the ratio of the GUI screen to the
 * base size, then rounds the result. The vector functions do the arithmetic; the functions that
 * take an object read its value, pass it through them and write it back. The ratios come from one
 * static record filled on first use, so a later change of screen or base size has no effect until
 * that record is reset. Results replace the inputs, so calling an object function twice scales
 * twice.
 */
#include "guikit/screen/SizeHelper.h"

#include <algorithm>
#include <cmath>

#include "guikit/screen/ScreenDimensions.h"
#include "guikit/screen/SizeHelperSettings.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/input/BoxCollider.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/UIMaskBase.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The ratios are filled together, so factor alone tells whether the record is valid. A screen of
// 800 x 1278 over a base of 640 x 1136 gives widthFactor 1.25, heightFactor 1.125, factor 0.9,
// maxFactor 1.25 and minFactor 1.125.
struct Factors {
    float factor = -1.0f;  // -1: not computed yet
    float heightFactor = -1.0f;
    float widthFactor = -1.0f;
    float maxFactor = -1.0f;
    float minFactor = -1.0f;
};

Factors& cached() {
    static Factors f;
    // Registered once, on the first call. When the reset runs it puts the -1 marks back, so the
    // next getter reads the screen and the settings again.
    static engine::StaticReset reset{"SizeHelper", [] { f = Factors{}; }};
    if (f.factor < 0.0f) {
        const SizeHelperSettings& settings = SizeHelperSettings::Instance();
        // Both sides are cast before dividing, since integer division would turn 1278 / 1136 into
        // 1.
        f.heightFactor = static_cast<float>(ScreenDimensions::Height()) / static_cast<float>(settings.baseHeight);
        f.widthFactor = static_cast<float>(ScreenDimensions::Width()) / static_cast<float>(settings.baseWidth);
        f.factor = f.heightFactor / f.widthFactor;
        f.maxFactor = std::max(f.heightFactor, f.widthFactor);
        f.minFactor = std::min(f.heightFactor, f.widthFactor);
    }
    return f;
}

}  // namespace

float SizeHelper::Factor() { return cached().factor; }
float SizeHelper::HeightFactor() { return cached().heightFactor; }
float SizeHelper::WidthFactor() { return cached().widthFactor; }
float SizeHelper::MaxFactor() { return cached().maxFactor; }
float SizeHelper::MinFactor() { return cached().minFactor; }

// Shifts the chosen digit to the units, adds a half away from zero and truncates. With one digit,
// -1.25 becomes -12.5, then -13, then -1.3. Zero has sign 0 and stays 0.
float SizeHelper::RoundFloat(float value, RoundFloatEnum pref) {
    if (pref == RoundFloatEnum::DontRoundFloat) return value;
    const float p = std::pow(10.0f, static_cast<float>(pref));
    const float scaled = value * p;
    const float sign = scaled > 0.0f ? 1.0f : (scaled < 0.0f ? -1.0f : 0.0f);
    return std::trunc(sign * (std::fabs(scaled) + 0.5f)) / p;
}

Vector2 SizeHelper::RoundVector2(Vector2 v, RoundFloatEnum pref) {
    return {RoundFloat(v.x, pref), RoundFloat(v.y, pref)};
}

Vector3 SizeHelper::RoundVector3(Vector3 v, RoundFloatEnum pref) {
    return {RoundFloat(v.x, pref), RoundFloat(v.y, pref), RoundFloat(v.z, pref)};
}

Vector3 SizeHelper::RecalculateByFactor(Vector3 v, SizeFactor type) {
    switch (type) {
        case SizeFactor::One:
            return v;
        case SizeFactor::MaxFactor:
            return {v.x * MaxFactor(), v.y * MaxFactor(), v.z};
        case SizeFactor::MinFactor:
            return {v.x * MinFactor(), v.y * MinFactor(), v.z};
        case SizeFactor::TwoFactor:
            return {v.x * WidthFactor(), v.y * HeightFactor(), v.z};
        case SizeFactor::HeightFactor:
            return {v.x * HeightFactor(), v.y * HeightFactor(), v.z};
        case SizeFactor::WidthFactor:
            return {v.x * WidthFactor(), v.y * WidthFactor(), v.z};
        case SizeFactor::MirrorTwoFactor:
            return {v.x * HeightFactor(), v.y * WidthFactor(), v.z};
        case SizeFactor::OnlyWidhtFactor:
            return {v.x * WidthFactor(), v.y, v.z};
        case SizeFactor::OnlyHeightFactor:
            return {v.x, v.y * HeightFactor(), v.z};
    }
    // Reached when the value is none of the enumerators, for example a number cast to SizeFactor;
    // the vector is then left unscaled.
    return v;
}

// Fit replaces an axis with the screen measure instead of multiplying it, so whatever scaling was
// applied to that axis before is lost. On an 800 x 1278 screen, Width sets x to 800, or to 400
// when half is set.
Vector3 SizeHelper::RecalculateByFit(Vector3 v, Fit fit, bool half) {
    const float k = half ? 0.5f : 1.0f;
    const float width = static_cast<float>(ScreenDimensions::Width()) * k;
    const float height = static_cast<float>(ScreenDimensions::Height()) * k;
    switch (fit) {
        case Fit::DontFit:
            break;
        case Fit::Height:
            v.y = height;
            break;
        case Fit::Width:
            v.x = width;
            break;
        case Fit::Full:
            v.x = width;
            v.y = height;
            break;
    }
    return v;
}

Vector3 SizeHelper::RecalculatePosition(Vector3 v, SizeFactor type, RoundFloatEnum pref) {
    return RoundVector3(RecalculateByFactor(v, type), pref);
}

float SizeHelper::RecalculateValue(float value, SizeFactor type) {
    switch (type) {
        case SizeFactor::MaxFactor:
            return value * MaxFactor();
        case SizeFactor::MinFactor:
            return value * MinFactor();
        case SizeFactor::HeightFactor:
            return value * HeightFactor();
        case SizeFactor::WidthFactor:
            return value * WidthFactor();
        // A single number has no axis, so the types that treat x and y differently leave it
        // unchanged, as One does.
        default:
            return value;
    }
}

void SizeHelper::RecalculatePosition(engine::Transform* transform, SizeFactor type, RoundFloatEnum pref) {
    if (!transform) return;
    transform->SetLocalPosition(RecalculatePosition(transform->localPosition(), type, pref));
}

void SizeHelper::RecalculateScale(engine::Transform* transform, SizeFactor type, RoundFloatEnum pref) {
    if (!transform) return;
    transform->SetLocalScale(RoundVector3(RecalculateByFactor(transform->localScale(), type), pref));
}

void SizeHelper::RecalculateMask(engine::UIMaskBase* mask, SizeFactor type, RoundFloatEnum pref) {
    if (!mask) return;
    // The size passes through a Vector3 to share the scaling code. It must be stored before
    // Rebuild, which would otherwise run on the old size.
    mask->size = RoundVector2(Vector2(RecalculateByFactor(Vector3(mask->size), type)), pref);
    mask->Rebuild();
}

void SizeHelper::RecalculateCollider(engine::BoxCollider* collider, SizeFactor type, Fit fit, RoundFloatEnum pref) {
    if (!collider) return;
    // The fit comes after the factor, so a fitted axis ends at the full screen measure. The center
    // is scaled but never fitted.
    collider->size = RoundVector3(RecalculateByFit(RecalculateByFactor(collider->size, type), fit, false), pref);
    collider->center = RoundVector3(RecalculateByFactor(collider->center, type), pref);
}

void SizeHelper::RecalculateSizeSprite(engine::BaseSprite* sprite, SizeFactor type, Fit fit, RoundFloatEnum pref) {
    if (!sprite) return;
    // Passes half as true, so a fitted axis gets half the screen measure as its scale, where a
    // collider gets the whole.
    sprite->SetScale(RoundVector3(RecalculateByFit(RecalculateByFactor(sprite->scale(), type), fit, true), pref));
}
