/*
 * Converts points between screen pixels, viewport fractions and world space, and keeps the list of
 * enabled cameras. Screen-to-world conversions and their reverse pass through viewport space,
 * where x and y run from 0 to 1 across the camera's rect and z stays the distance in front.
 * HalfExtentsAt gives the view size for both directions, so a change there keeps them matched.
 * OnEnable and OnDisable maintain the list that main() and allCameras() read.
 */
#include "platform/camera/Camera.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

std::vector<Camera*> g_cameras;  // in the order they were enabled
std::vector<Camera*> g_sorted;   // scratch for allCameras()
StaticReset reset_{"engine::Camera registry", [] {
                       g_cameras.clear();
                       g_sorted.clear();
                   }};

}  // namespace

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // The rect counts as well as the screen: the left half of 1920 x 1080 gives 960 / 1080, about
    // 0.89.
    return r.height != 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    // Perspective views widen with distance: 60 degrees at distance 10 gives 10 * tan(30), about
    // 5.77. Orthographic views ignore distance.
    float halfH = orthographic ? orthographicSize : distance * Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfH * aspect(), halfH};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtentsAt(viewport.z);
    // Maps 0..1 to -1..1 around the view's centre: viewport x 0.75 with a half width of 960 gives
    // local x 480.
    Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    Vector2 half = HalfExtentsAt(local.z);
    // A zero extent, as in perspective at distance 0, yields the centre instead of a division by
    // zero.
    float vx = half.x != 0.0f ? (local.x / half.x + 1.0f) * 0.5f : 0.5f;
    float vy = half.y != 0.0f ? (local.y / half.y + 1.0f) * 0.5f : 0.5f;
    return {vx, vy, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    if (orthographic) {
        Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {origin, transform()->forward().normalized()};
    }
    Vector3 origin = transform()->position();
    // Any positive distance gives the same direction; at 0 the point would fall on the origin and
    // leave none.
    Vector3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, (through - origin).normalized()};
}

Camera* Camera::main() {
    for (Camera* c : g_cameras) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// The result refers to shared scratch that the next call rewrites, so copy it to keep it.
const std::vector<Camera*>& Camera::allCameras() {
    // Sorted on each read: depth may change while a camera is enabled. An
    // insertion sort: stable, and unlike std::stable_sort it takes no
    // buffer from the heap each frame (there are only a few cameras).
    g_sorted.assign(g_cameras.begin(), g_cameras.end());
    for (std::size_t i = 1; i < g_sorted.size(); ++i) {
        Camera* c = g_sorted[i];
        std::size_t j = i;
        // The strict comparison leaves equal depths in enable order.
        for (; j > 0 && c->depth < g_sorted[j - 1]->depth; --j) g_sorted[j] = g_sorted[j - 1];
        g_sorted[j] = c;
    }
    return g_sorted;
}

void Camera::OnEnable() { g_cameras.push_back(this); }

void Camera::OnDisable() { std::erase(g_cameras, this); }

}  // namespace engine
