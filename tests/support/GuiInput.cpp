#include "support/GuiInput.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/input/UICamera.h"

namespace testsupport {

std::optional<engine::Vector2> ScreenPointOf(const engine::UIItem* item) {
    if (!engine::IsAlive(item)) return std::nullopt;
    const auto* collider = item->GetComponent<engine::BoxCollider>();
    if (!collider) return std::nullopt;
    std::vector<engine::Camera*> cameras;
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        const auto* gui = cam->GetComponent<engine::UICamera>();
        if (gui && gui->isActiveAndEnabled() &&
            engine::LayerMask::Contains(cam->cullingMask, item->gameObject()->layer())) {
            cameras.push_back(cam);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth > b->depth; });
    for (engine::Camera* cam : cameras) {
        engine::Vector3 p = cam->WorldToScreenPoint(collider->bounds().center);
        engine::Vector2 point{p.x, p.y};
        if (p.z >= 0.0f && cam->pixelRect().Contains(point)) return point;
    }
    return std::nullopt;
}

bool TapItem(engine::Engine& e, const engine::UIItem* item, int fingerId) {
    auto at = ScreenPointOf(item);
    if (!at) return false;
    engine::Input::FeedTap(fingerId, *at);
    e.RunFrames(2);
    return true;
}

bool DragItem(engine::Engine& e, const engine::UIItem* item, engine::Vector2 offset, int steps, int fingerId) {
    auto from = ScreenPointOf(item);
    if (!from) return false;
    steps = std::max(steps, 1);
    engine::Input::FeedTouchBegin(fingerId, *from);
    e.RunFrame();
    engine::Vector2 at = *from;
    for (int i = 1; i <= steps; ++i) {
        at = *from + offset * (static_cast<float>(i) / static_cast<float>(steps));
        engine::Input::FeedTouchMove(fingerId, at);
        e.RunFrame();
    }
    engine::Input::FeedTouchEnd(fingerId, at);
    e.RunFrame();
    return true;
}

}  // namespace testsupport
