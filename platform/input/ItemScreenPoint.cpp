/*
 * Tells where on the screen an item could be touched. The active GUI cameras that render the
 * item's layer are tried from the highest depth down, and the first with the collider's centre in
 * front of it and inside its pixel rectangle gives the answer. Other items covering that point are
 * not considered.
 */
#include "platform/input/ItemScreenPoint.h"

#include <algorithm>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIItem.h"

namespace engine {

std::optional<Vector2> ItemScreenPoint(const UIItem* item) {
    if (!IsAlive(item)) return std::nullopt;
    const auto* collider = item->GetComponent<BoxCollider>();
    if (!collider) return std::nullopt;
    std::vector<Camera*> cameras;
    for (Camera* cam : Camera::allCameras()) {
        const auto* gui = cam->GetComponent<UICamera>();
        if (gui && gui->isActiveAndEnabled() && LayerMask::Contains(cam->cullingMask, item->gameObject()->layer())) {
            cameras.push_back(cam);
        }
    }
    // Cameras of equal depth keep the order allCameras gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cameras) {
        Vector3 p = cam->WorldToScreenPoint(collider->bounds().center);
        Vector2 point{p.x, p.y};
        if (p.z >= 0.0f && cam->pixelRect().Contains(point)) return point;
    }
    return std::nullopt;
}

}  // namespace engine
