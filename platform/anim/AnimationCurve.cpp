/*
 * Keeps keys strictly ascending in time and interpolates between the two that surround the asked
 * time. Every change to the keys preserves that order and the absence of equal times, which
 * evaluation relies on for its binary search and for dividing by the gap between neighbours. A
 * segment goes through the Hermite formula unless one of its facing sides is weighted, which takes
 * the slower Bezier search. The JSON reader builds a separate curve and hands it over only when no
 * error was added.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/serialization/JsonReader.h"

namespace engine {
namespace {

bool HasOut(WeightedMode m) { return (static_cast<int>(m) & static_cast<int>(WeightedMode::Out)) != 0; }
bool HasIn(WeightedMode m) { return (static_cast<int>(m) & static_cast<int>(WeightedMode::In)) != 0; }

// Tangents are slopes per unit of time, so they are scaled by the segment's length to fit s, which
// runs from 0 to 1. Keys (0, 0) and (2, 4) with an outTangent of 2 and an inTangent of 0 give m0 =
// 4, and at s = 0.5 the result is 0.125 * 4 + 0.5 * 4 = 2.5.
double Hermite(const Keyframe& a, const Keyframe& b, double s) {
    double dt = static_cast<double>(b.time) - a.time;
    double m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

double Bezier(double p0, double p1, double p2, double p3, double u) {
    double v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

// A weighted segment is a cubic Bezier in (time, value) whose inner control
// points sit at the weights' fractions of the segment along the tangents.
double Weighted(const Keyframe& a, const Keyframe& b, double s) {
    double dt = static_cast<double>(b.time) - a.time;
    // Clamping to 0..1 keeps x(u) from ever running backwards, which the bisection below needs.
    // With both weights at a third, x(u) equals u and the curve is the Hermite one.
    double w0 = HasOut(a.weightedMode) ? std::clamp<double>(a.outWeight, 0, 1) : Keyframe::DefaultWeight;
    double w1 = HasIn(b.weightedMode) ? std::clamp<double>(b.inWeight, 0, 1) : Keyframe::DefaultWeight;
    double x1 = w0, x2 = 1 - w1;
    double y1 = a.value + w0 * dt * a.outTangent, y2 = b.value - w1 * dt * b.inTangent;
    // x(u) runs from 0 to 1; find the parameter for s by bisection.
    double lo = 0, hi = 1;
    // Forty halvings leave an interval of about 1e-12, finer than the float result can show.
    for (int i = 0; i < 40; ++i) {
        double mid = 0.5 * (lo + hi);
        if (Bezier(0, x1, x2, 1, mid) < s)
            lo = mid;
        else
            hi = mid;
    }
    return Bezier(a.value, y1, y2, b.value, 0.5 * (lo + hi));
}

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw ArgumentOutOfRangeException("Index is out of range of the curve's keys.");
}

// [SECTION] JSON

constexpr const char* kKeyFields[] = {"time",     "value",     "inTangent",   "outTangent",
                                      "inWeight", "outWeight", "weightedMode"};

// What the data layer's float reader lets through that a key cannot use.
void CheckKey(const Keyframe& k, ReadContext& ctx) {
    // The field is pushed only around the error, so the path names the key's field and is restored
    // for the next check.
    auto at = [&ctx](const char* field, std::string_view message) {
        ctx.Push(field);
        ctx.Error(message);
        ctx.Pop();
    };
    if (!std::isfinite(k.time)) at("time", "must be a finite number");
    if (!std::isfinite(k.value)) at("value", "must be a finite number");
    // Infinite tangents pass because they mean a step; only NaN is refused.
    if (std::isnan(k.inTangent)) at("inTangent", "must be a number or \"Infinity\"");
    if (std::isnan(k.outTangent)) at("outTangent", "must be a number or \"Infinity\"");
    if (!std::isfinite(k.inWeight)) at("inWeight", "must be a finite number");
    if (!std::isfinite(k.outWeight)) at("outWeight", "must be a finite number");
}

// Receives the raw list in data order, before sorting, so that errors can name the index the data
// used.
struct CurveForm {
    std::vector<Keyframe> keys;

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
    }
};

// The float's shortest text as a double, so the written JSON reads "0.1"
// rather than the float's full binary expansion.
double Shortest(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // Starts as the plain widened value, which stays if the text cannot be parsed back.
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// JSON has no infinite number, so an infinite tangent is written as text.
nlohmann::json Number(float v, bool allowInfinite) {
    if (allowInfinite && std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return Shortest(v);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails both comparisons below and would reach the key search, so it is answered first.
    if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();
    // These two clamps also guarantee a key on each side for the search below; a curve with one
    // key ends here.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key strictly after the time. With keys at 0, 1 and 3, time 1 gives the
    // segment from 1 to 3 with s = 0, so the key's own value comes out.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // The step holds the left value until the next key's time. The formulas below would turn an
    // infinite slope into infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    double s = (static_cast<double>(time) - a.time) / (static_cast<double>(b.time) - a.time);
    bool weighted = HasOut(a.weightedMode) || HasIn(b.weightedMode);
    return static_cast<float>(weighted ? Weighted(a, b, s) : Hermite(a, b, s));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not before the new one, which is both the insertion place and the only
    // key that could share its time. Adding time 1 to keys at 0 and 2 returns index 1.
    auto at =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index, length());
    Keyframe old = keys_[static_cast<std::size_t>(index)];
    // The old key goes first so that its own time does not count as taken. If another key has the
    // new time, the old one returns to the same index and the order is as before.
    keys_.erase(keys_.begin() + index);
    int moved = AddKey(key);
    if (moved >= 0) return moved;
    keys_.insert(keys_.begin() + index, old);
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index, length());
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The stable sort keeps equal times in the order given, so the erase below leaves the first:
    // times 1, 0, 1 become 0 and the earlier 1.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(
        std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
        keys.end());
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index, length());
    return keys_[static_cast<std::size_t>(index)];
}

void ReadJsonValue(const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.WrongKind("an object with \"keys\"", j);
    // Compared again at the end, so errors already in the context from other data do not reject
    // this curve.
    const std::size_t errors = ctx.errors().size();
    CurveForm form;
    ReadFields(j, form, ctx);
    AnimationCurve curve;
    ctx.Push("keys");
    for (std::size_t i = 0; i < form.keys.size(); ++i) {
        ctx.PushIndex(i);
        CheckKey(form.keys[i], ctx);
        // Keys are added singly because SetKeys would drop a repeated time silently instead of
        // reporting it.
        if (curve.AddKey(form.keys[i]) < 0) {
            ctx.Push("time");
            ctx.Error("another key has the same time");
            ctx.Pop();
        }
        ctx.Pop();
    }
    ctx.Pop();
    if (ctx.errors().size() == errors) out = std::move(curve);
}

nlohmann::json WriteJsonValue(const AnimationCurve& curve) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : curve.keys()) {
        nlohmann::json key = nlohmann::json::object();
        key[kKeyFields[0]] = Number(k.time, false);
        key[kKeyFields[1]] = Number(k.value, false);
        key[kKeyFields[2]] = Number(k.inTangent, true);
        key[kKeyFields[3]] = Number(k.outTangent, true);
        // Weights matter only when used; leave defaults out to keep data short.
        if (k.inWeight != Keyframe::DefaultWeight) key[kKeyFields[4]] = Number(k.inWeight, false);
        if (k.outWeight != Keyframe::DefaultWeight) key[kKeyFields[5]] = Number(k.outWeight, false);
        if (k.weightedMode != WeightedMode::None) key[kKeyFields[6]] = static_cast<int>(k.weightedMode);
        keys.push_back(std::move(key));
    }
    return nlohmann::json{{"keys", std::move(keys)}};
}

}  // namespace engine
