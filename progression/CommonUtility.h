#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The game's static toolbox: rounding, float comparison, vector functions, a
// quadratic solver, scene-object functions and device-model flags.
class CommonUtility {
public:
    static constexpr float EPSILON = 1e-9f;
    static constexpr int IPHONE_XR_HEIGHT = 1624;
    static constexpr int IPHONE_12_MINI_HEIGHT = 2340;
    static constexpr int IPHONE_12_MINI_ZOOM_HEIGHT = 2338;
    static constexpr int IPHONE_12_OR_PRO_HEIGHT = 2532;
    static constexpr int IPHONE_12_OR_PRO_ZOOM_HEIGHT = 2533;
    static constexpr int IPHONE_12_PRO_MAX_HEIGHT = 2778;
    static constexpr int IPHONE_12_PRO_MAX_ZOOM_HEIGHT = 2780;

    // Up to a multiple of roundedValue: ceil(source / rounded) * rounded.
    static float RoundToValue(float sourceValue, float roundedValue);
    static int RoundToValue(int sourceValue, int roundedValue);
    static bool IsEqualRealNumbers(float leftOperand, float rightOperand);
    // Both roots -1 and false without a real root (or with a = b = 0).
    static bool SolveQuadraticEquation(float a, float b, float c, float& minRoot, float& maxRoot);

    // Turns the offset `point` about the origin by `angle` degrees, then
    // moves it to the anchor. The 3D form keeps the anchor's z.
    static engine::Vector2 Rotate(engine::Vector2 anchor, engine::Vector2 point, float angle);
    static engine::Vector3 Rotate(engine::Vector3 anchor, engine::Vector3 point, float angle);
    static engine::Vector2 Clamp(engine::Vector2 point, engine::Vector2 min, engine::Vector2 max);

    // Over 2D contact points (anything with a point and a normal, as members
    // or getters); the list must not be empty.
    template <class Contact>
    static engine::Vector2 GetAverageContactPoint(std::span<const Contact> contacts);
    template <class Contact>
    static engine::Vector2 GetAverageNormal(std::span<const Contact> contacts);

    static void SetObjectActive(engine::GameObject* object, bool active);
    // Destroys the direct children as they were at the call.
    static void DestroyAllChildrens(engine::Transform* parent);
    // Destroys the objects of every T under parent, its own included.
    template <class T>
    static void DestroyAllChildrens(engine::Transform* parent);
    // The T components of parent's direct children.
    template <class T>
    static std::vector<T*> GetFirstLevelChildrens(engine::Transform* parent, bool isIncludeInactive);
    template <class T>
    static bool IsIndexExist(const std::vector<T>& list, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size();
    }
    static void Clear(std::string& builder) {
        if (!builder.empty()) builder.clear();
    }

    // The notch layouts of those phone models; none of them is this platform.
    static bool IsIPhoneX();
    static bool IsIphoneXr();
    static bool IsIphone12Mini();
    static bool IsIphone12OrPro();
    static bool IsIphone12ProMax();

    // Links come from templates and stores: only a plain web address may
    // leave the game (http or https, no spaces or control characters).
    static bool IsOpenableLink(std::string_view url);
    // Through the platform's URL opener; anything else is logged and ignored
    // (false).
    static bool OpenLink(const std::string& url);
    // A social profile, through the share bridge; checked the same way.
    static bool OpenProfileLink(const std::string& url);

private:
    static void DestroyObjects(const std::vector<engine::Ref<engine::GameObject>>& objects);

    template <class Contact>
    static engine::Vector2 PointOf(const Contact& c) {
        if constexpr (requires { c.point(); })
            return c.point();
        else
            return c.point;
    }
    template <class Contact>
    static engine::Vector2 NormalOf(const Contact& c) {
        if constexpr (requires { c.normal(); })
            return c.normal();
        else
            return c.normal;
    }
};

template <class Contact>
engine::Vector2 CommonUtility::GetAverageContactPoint(std::span<const Contact> contacts) {
    engine::Vector2 sum;
    for (const Contact& c : contacts) sum = sum + PointOf(c);
    return sum * (1.0f / static_cast<float>(contacts.size()));
}

template <class Contact>
engine::Vector2 CommonUtility::GetAverageNormal(std::span<const Contact> contacts) {
    engine::Vector2 sum;
    for (const Contact& c : contacts) sum = sum + NormalOf(c);
    return sum * (1.0f / static_cast<float>(contacts.size()));
}

template <class T>
void CommonUtility::DestroyAllChildrens(engine::Transform* parent) {
    if (!parent) return;
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (T* component : parent->gameObject()->GetComponentsInChildren<T>())
        objects.emplace_back(component->gameObject());
    DestroyObjects(objects);
}

template <class T>
std::vector<T*> CommonUtility::GetFirstLevelChildrens(engine::Transform* parent, bool isIncludeInactive) {
    std::vector<T*> result;
    if (!parent) return result;
    for (T* component : parent->gameObject()->GetComponentsInChildren<T>(isIncludeInactive)) {
        if (component->transform()->parent() == parent) result.push_back(component);
    }
    return result;
}
