#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace engine {
namespace {

bool HasOut(WeightedMode m) { return (static_cast<int>(m) & static_cast<int>(WeightedMode::Out)) != 0; }
bool HasIn(WeightedMode m) { return (static_cast<int>(m) & static_cast<int>(WeightedMode::In)) != 0; }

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
    double w0 = HasOut(a.weightedMode) ? std::clamp<double>(a.outWeight, 0, 1) : Keyframe::DefaultWeight;
    double w1 = HasIn(b.weightedMode) ? std::clamp<double>(b.inWeight, 0, 1) : Keyframe::DefaultWeight;
    double x1 = w0, x2 = 1 - w1;
    double y1 = a.value + w0 * dt * a.outTangent, y2 = b.value - w1 * dt * b.inTangent;
    // x(u) runs from 0 to 1; find the parameter for s by bisection.
    double lo = 0, hi = 1;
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

bool ReadFloat(const nlohmann::json& j, const std::string& path, bool allowInfinite, float& out, std::string& error) {
    if (allowInfinite && j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            return true;
        }
    }
    if (!j.is_number()) {
        error = path + (allowInfinite ? ": expected a number or \"Infinity\"" : ": expected a number");
        return false;
    }
    float v = static_cast<float>(j.get<double>());
    if (!std::isfinite(v)) {
        error = path + ": out of range";
        return false;
    }
    out = v;
    return true;
}

bool ReadMode(const nlohmann::json& j, const std::string& path, WeightedMode& out, std::string& error) {
    static constexpr const char* names[] = {"None", "In", "Out", "Both"};
    if (j.is_string()) {
        for (int i = 0; i < 4; ++i)
            if (j.get_ref<const std::string&>() == names[i]) {
                out = static_cast<WeightedMode>(i);
                return true;
            }
    } else if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 3) {
        out = static_cast<WeightedMode>(j.get<int>());
        return true;
    }
    error = path + ": expected None, In, Out, Both or 0 to 3";
    return false;
}

bool ReadKey(const nlohmann::json& j, const std::string& path, Keyframe& key, std::string& error) {
    if (!j.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    for (const auto& [name, value] : j.items()) {
        std::string field = path + "." + name;
        bool ok;
        if (name == "time")
            ok = ReadFloat(value, field, false, key.time, error);
        else if (name == "value")
            ok = ReadFloat(value, field, false, key.value, error);
        else if (name == "inTangent")
            ok = ReadFloat(value, field, true, key.inTangent, error);
        else if (name == "outTangent")
            ok = ReadFloat(value, field, true, key.outTangent, error);
        else if (name == "inWeight")
            ok = ReadFloat(value, field, false, key.inWeight, error);
        else if (name == "outWeight")
            ok = ReadFloat(value, field, false, key.outWeight, error);
        else if (name == "weightedMode")
            ok = ReadMode(value, field, key.weightedMode, error);
        else {
            error = field + ": unknown field";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

// The float's shortest text as a double, so the written JSON reads "0.1"
// rather than the float's full binary expansion.
double Shortest(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return d;
}

nlohmann::json Number(float v, bool allowInfinite) {
    if (allowInfinite && std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return Shortest(v);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    double s = (static_cast<double>(time) - a.time) / (static_cast<double>(b.time) - a.time);
    bool weighted = HasOut(a.weightedMode) || HasIn(b.weightedMode);
    return static_cast<float>(weighted ? Weighted(a, b, s) : Hermite(a, b, s));
}

int AnimationCurve::AddKey(const Keyframe& key) {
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

bool ReadJsonValue(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object with \"keys\"";
        return false;
    }
    AnimationCurve curve;
    for (const auto& [name, value] : j.items()) {
        if (name != "keys") {
            error = name + ": unknown field";
            return false;
        }
        if (!value.is_array()) {
            error = "keys: expected an array";
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string path = "keys[" + std::to_string(i) + "]";
            Keyframe key;
            if (!ReadKey(value[i], path, key, error)) return false;
            if (curve.AddKey(key) < 0) {
                error = path + ".time: another key has the same time";
                return false;
            }
        }
    }
    out = std::move(curve);
    return true;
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
