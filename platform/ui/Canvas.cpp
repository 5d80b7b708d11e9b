/*
 * Finds the root canvases, lays out their elements in screen pixels and answers which element lies
 * under a point. Canvases enter and leave a shared list as they are enabled and disabled.
 * CollectElements filters that list to roots, sorts it and walks each hierarchy from the full
 * canvas rectangle down, giving a back-to-front list. RaycastTarget rebuilds the same list and
 * reads it backwards, so drawing order and hit order agree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SortingLayer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::UI {
namespace {

[[maybe_unused]] const ComponentType& registered = RegisterComponentType<Canvas>("UI.Canvas");

struct CanvasState {
    std::vector<Canvas*> enabled;  // in the order they were enabled
    std::uint64_t nextSequence = 1;
    // Scratch, kept so a warm frame does not allocate.
    std::vector<Canvas*> order;
    std::vector<CanvasElement> elements;
};

CanvasState g_canvas;
StaticReset reset_{"engine::UI::Canvas", [] { g_canvas = CanvasState{}; }};

bool IsGraphic(const Component* c) {
    return dynamic_cast<const RawImage*>(c) != nullptr || dynamic_cast<const Text*>(c) != nullptr;
}

bool TakesPointer(const Component* c) {
    if (auto* image = dynamic_cast<const RawImage*>(c)) return image->raycastTarget;
    if (auto* text = dynamic_cast<const Text*>(c)) return text->raycastTarget;
    return false;
}

// Works in canvas units and passes each object's rectangle on to its children; pixels appear just
// in the output. An inactive object cuts off its whole subtree, and one without a RectTransform
// hands its parent's rectangle on unchanged. The root keeps the given rectangle even if it has a
// RectTransform.
void Collect(const Transform* t, const Rect& parent, bool root, float scale, std::vector<CanvasElement>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Rect r = parent;
    if (!root) {
        if (const RectTransform* rt = go->GetComponent<RectTransform>()) r = rt->PlaceIn(parent);
    }
    for (const auto& owned : go->components()) {
        const Component* c = owned.get();
        if (c->isActiveAndEnabled() && IsGraphic(c)) {
            // With a scale of 2, a rectangle at (10, 20) sized 100 by 50 becomes (20, 40) sized
            // 200 by 100.
            out.push_back({owned.get(), {r.position() * scale, r.size() * scale}, scale});
        }
    }
    for (const Transform* child : t->children()) Collect(child, r, false, scale, out);
}

}  // namespace

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform()->parent();
    for (const Transform* t = parent; t; t = t->parent()) {
        // A disabled canvas above does not count, so this one can still be a root.
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvasOf(const GameObject* object) {
    Canvas* root = nullptr;
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        // Keeps going after a match, so the last one found, the topmost, wins.
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

Canvas* Canvas::rootCanvas() const { return RootCanvasOf(gameObject()); }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // No enabled canvas at or above, as when this one is itself disabled: its own scaler is used.
    if (!root) root = this;
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vector2 Canvas::size() const {
    // A 1920 by 1080 screen at a factor of 2 is a canvas of 960 by 540 units.
    return Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())} / scaleFactor();
}

void Canvas::OnEnable() {
    // Renewed at each enabling, so a canvas that is switched off and on again moves above its
    // equals.
    enableSequence_ = g_canvas.nextSequence++;
    g_canvas.enabled.push_back(this);
}

void Canvas::OnDisable() { std::erase(g_canvas.enabled, this); }

void Canvas::CollectElements(std::vector<CanvasElement>& out) {
    out.clear();
    auto& order = g_canvas.order;
    order.clear();
    for (Canvas* c : g_canvas.enabled) {
        if (c->isRootCanvas()) order.push_back(c);
    }
    std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        const int la = SortingLayer::GetLayerValueFromID(a->sortingLayerID);
        const int lb = SortingLayer::GetLayerValueFromID(b->sortingLayerID);
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Settles ties by a unique number, since std::sort does not keep the order of equal
        // entries.
        return a->enableSequence_ < b->enableSequence_;
    });
    for (const Canvas* c : order) {
        Collect(c->transform(), {Vector2{}, c->size()}, true, c->scaleFactor(), out);
    }
}

Component* Canvas::RaycastTarget(Vector2 screenPosition) {
    auto& elements = g_canvas.elements;
    CollectElements(elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // Elements that do not take the pointer are passed through to whatever lies behind them.
        if (TakesPointer(it->graphic) && it->screenRect.Contains(screenPosition)) return it->graphic;
    }
    return nullptr;
}

}  // namespace engine::UI
