/*
 * Implements the shared helpers: rounding, a quadratic solver, 2D rotation, object destruction,
 * device flags and link checks. Nearly all of them are stateless; the exception is the set of
 * device flags, which is cached in one static struct and cleared through a StaticReset. Both
 * DestroyAllChildrens forms collect their targets first and hand them to DestroyObjects, and both
 * link openers pass through CheckLink before anything leaves the game.
 */
#include "progression/CommonUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "framework/CustomDebug.h"
#include "monetization/KXSharingManager.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"

namespace {

// Pi divided by 180; 90 degrees becomes about 1.5708 radians.
constexpr float DegreesToRadians = 0.017453292f;

struct DeviceFlags {
    std::optional<bool> isIPhoneX, isIphoneXr, isIphone12Mini, isIphone12OrPro, isIphone12ProMax;
};

// The flags live inside the function, so they exist from the first call on. The reset registered
// beside them puts every slot back to empty, and the next read fills it again.
DeviceFlags& deviceFlags() {
    static DeviceFlags flags;
    static engine::StaticReset reset{"CommonUtility", [] { flags = DeviceFlags{}; }};
    return flags;
}

// Every model flag is false on this platform; kept as cached reads so the
// callers stay as they are on a phone.
bool Cached(std::optional<bool>& slot) {
    if (!slot) slot = false;
    return *slot;
}

}  // namespace

// Rounds towards positive infinity, not to the nearest: 325 with a step of 100 gives ceil(3.25) *
// 100 = 400, while 300 stays 300. The step must not be zero.
float CommonUtility::RoundToValue(float sourceValue, float roundedValue) {
    return std::ceil(sourceValue / roundedValue) * roundedValue;
}

// The division is done in float because an integer division would drop the remainder before ceil
// could see it: 7 with a step of 5 gives ceil(1.4) * 5 = 10. Floats hold whole numbers exactly
// only up to 16777216.
int CommonUtility::RoundToValue(int sourceValue, int roundedValue) {
    return roundedValue *
           static_cast<int>(std::ceil(static_cast<float>(sourceValue) / static_cast<float>(roundedValue)));
}

bool CommonUtility::IsEqualRealNumbers(float leftOperand, float rightOperand) {
    return std::fabs(leftOperand - rightOperand) <= EPSILON;
}

// Solves a*x^2 + b*x + c = 0. For 1, -3, 2 the discriminant is 1 and the roots are 1 and 2; a zero
// discriminant gives the same root twice. Since -1 can also be a genuine root, callers should test
// the return value and not the roots.
bool CommonUtility::SolveQuadraticEquation(float a, float b, float c, float& minRoot, float& maxRoot) {
    minRoot = -1.0f;
    maxRoot = -1.0f;
    const float d = b * b - 4.0f * a * c;
    if (!(d >= 0.0f)) return false;  // negative or not a number
    // Without a square term the formula below would divide by zero, so the linear equation is
    // solved instead: b = 2, c = -4 gives 2 for both roots.
    if (a == 0.0f) {
        if (b == 0.0f) return false;
        minRoot = maxRoot = -c / b;
        return true;
    }
    const float first = (-b - std::sqrt(d)) / (2.0f * a);
    const float second = (std::sqrt(d) - b) / (2.0f * a);
    // A negative a turns the order of the two results round, so they are sorted here.
    minRoot = std::min(first, second);
    maxRoot = std::max(first, second);
    return true;
}

// Positive angles turn the x axis towards the y axis: offset (1, 0) at 90 degrees becomes (0, 1),
// and the anchor is added after that. Passing a world position as the point would count the anchor
// twice.
engine::Vector2 CommonUtility::Rotate(engine::Vector2 anchor, engine::Vector2 point, float angle) {
    const float radians = angle * DegreesToRadians;
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    return engine::Vector2(point.x * cos - point.y * sin, point.y * cos + point.x * sin) + anchor;
}

engine::Vector3 CommonUtility::Rotate(engine::Vector3 anchor, engine::Vector3 point, float angle) {
    const engine::Vector2 turned =
        Rotate(engine::Vector2(anchor.x, anchor.y), engine::Vector2(point.x, point.y), angle);
    return engine::Vector3(turned.x, turned.y, anchor.z);
}

// Each axis is clamped by itself, and std::clamp requires min to be no greater than max on both.
engine::Vector2 CommonUtility::Clamp(engine::Vector2 point, engine::Vector2 min, engine::Vector2 max) {
    return engine::Vector2(std::clamp(point.x, min.x, max.x), std::clamp(point.y, min.y, max.y));
}

void CommonUtility::SetObjectActive(engine::GameObject* object, bool active) {
    // activeSelf is the object's own flag, so an object hidden only through its parent still
    // counts as active here.
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void CommonUtility::DestroyAllChildrens(engine::Transform* parent) {
    if (!parent) return;
    // A snapshot: under deferred destruction "the first child each time"
    // would name one child over and over.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : parent->children()) children.emplace_back(child->gameObject());
    DestroyObjects(children);
}

void CommonUtility::DestroyObjects(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& ref : objects) {
        engine::GameObject* object = ref.get();
        if (!object) continue;
        // Destroy is deferred while playing; outside play mode the object has to go at once.
        if (engine::Application::isPlaying()) {
            engine::Object::Destroy(object);
        } else {
            engine::Object::DestroyImmediate(object);
        }
    }
}

bool CommonUtility::IsIPhoneX() { return Cached(deviceFlags().isIPhoneX); }
bool CommonUtility::IsIphoneXr() { return Cached(deviceFlags().isIphoneXr); }
bool CommonUtility::IsIphone12Mini() { return Cached(deviceFlags().isIphone12Mini); }
bool CommonUtility::IsIphone12OrPro() { return Cached(deviceFlags().isIphone12OrPro); }
bool CommonUtility::IsIphone12ProMax() { return Cached(deviceFlags().isIphone12ProMax); }

bool CommonUtility::IsOpenableLink(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd + 3 == url.size()) return false;
    std::string scheme(url.substr(0, schemeEnd));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // A web address names a host: "https:///x" names none.
    std::string_view authority = url.substr(schemeEnd + 3);
    // Cuts the text at the first path, query or fragment mark, leaving user, host and port. With
    // no such mark find_first_of returns npos and the whole rest is kept.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty() || authority.front() == ':') return false;
    // Scans the full address, not just the host. The unsigned parameter keeps bytes above 0x7f
    // from turning negative and being taken for control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

namespace {
// The link itself may hold control characters: it is not written to the log.
bool CheckLink(const std::string& url) {
    if (CommonUtility::IsOpenableLink(url)) return true;
    CustomDebug::LogWarning("Link not opened: not a web address (" + std::to_string(url.size()) + " characters)");
    return false;
}
}  // namespace

bool CommonUtility::OpenLink(const std::string& url) {
    if (!CheckLink(url)) return false;
    engine::Application::OpenURL(url);
    return true;
}

bool CommonUtility::OpenProfileLink(const std::string& url) {
    if (!CheckLink(url)) return false;
    KXSharingManager::OpenInstagramLink(url);
    return true;
}
