/*
 * Turns each frame's pointers into presses, releases and clicks on GUI items. ProcessFrame pairs a
 * pointer with its press by finger id in g_ui.presses, and asks the raycast functions which item
 * lies under it. A press lives both in that list and in the item's pressed_ flag, and both are
 * updated before the handlers run. Enabled cameras register here for the raycasts, and enabling an
 * item or a camera binds the frame hook.
 */
#include "platform/input/UIManager.h"

#include <algorithm>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/FrameHookBinding.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIItem.h"

namespace engine {

Event<> UIManager::OnInputUpdate;
Event<UISoundType> UIItem::OnStaticClick;

namespace {

// One finger holding one item. The Ref tests false once the item is gone, and ProcessFrame drops
// such entries.
struct Press {
    Ref<UIItem> item;
    int fingerId;
};

struct UIState {
    bool inputEnabled = true;
    bool transitionLocked = false;
    float swipeThreshold = 10.0f;
    // An entry stays until UICamera::OnDisable removes it; draw order is worked out at each
    // raycast, not here.
    std::vector<UICamera*> cameras;
    std::vector<Press> presses;
    std::vector<Touch> pointers;  // scratch, kept to avoid allocation
    std::vector<Camera*> order;   // scratch
};

UIState g_ui;
FrameHookBinding g_hook{FramePhase::Input, [] { UIManager::ProcessFrame(); }};
// Unbinds the routing as well as clearing state and handlers, so nothing runs per frame until
// EnsureFrameHook is called again.
StaticReset reset_{"engine::UIManager", [] {
                       g_hook.Unbind();
                       g_ui = UIState{};
                       UIManager::OnInputUpdate.Clear();
                       UIItem::OnStaticClick.Clear();
                   }};

// The pointer returned goes into the vector, so it must not be used after a press is added or
// erased.
Press* FindPress(int fingerId) {
    for (auto& p : g_ui.presses) {
        if (p.fingerId == fingerId) return &p;
    }
    return nullptr;
}

// Callers clear pressed_ and drop the press first, so handlers see the item as released. Any
// handler may destroy the item, hence the repeated IsAlive checks.
void Release(UIItem* item, bool click) {
    item->OnUp.Invoke();
    if (IsAlive(item)) item->OnUpUIItem.Invoke(item);
    if (!click || !IsAlive(item)) return;
    // Read before OnClick runs, so OnStaticClick still reports the sound when a click handler
    // destroys the item.
    const UISoundType sound = item->uiSoundType;
    item->OnClick.Invoke();
    if (IsAlive(item)) item->OnClickUIItem.Invoke(item);
    UIItem::OnStaticClick.Invoke(sound);
}

}  // namespace

void UIManager::ProcessFrame() {
    // A press left by a destroyed item would make FindPress succeed and block that finger's next
    // Began.
    std::erase_if(g_ui.presses, [](const Press& p) { return !p.item; });
    Input::CollectPointers(g_ui.pointers);
    for (const Touch& t : g_ui.pointers) {
        Press* p = FindPress(t.fingerId);
        // Done before the phase is handled, so release handlers read the position where the touch
        // ended.
        if (p && p->item) p->item->touch_ = t;
        switch (t.phase) {
            case TouchPhase::Began:
                if (!p && g_ui.inputEnabled) {
                    // An item is held by one finger at a time: a second finger landing on it
                    // records no press, and its end does nothing.
                    if (UIItem* item = UIManager::RaycastForUIItem(t.position); item && !item->IsPressed()) {
                        item->pressed_ = true;
                        item->touch_ = t;
                        g_ui.presses.push_back({Ref<UIItem>(item), t.fingerId});
                        item->OnDown.Invoke();
                        if (IsAlive(item)) item->OnDownUIItem.Invoke(item);
                    }
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p) {
                    // The copy is needed because the erase below destroys the entry p points to.
                    Ref<UIItem> item = p->item;
                    std::erase_if(g_ui.presses, [&](const Press& x) { return x.fingerId == t.fingerId; });
                    if (item) {
                        item->pressed_ = false;
                        // Decided before any release handler runs, so a handler that moves the
                        // item cannot change the result. A finger pressed on item A and lifted
                        // over item B releases A without a click, and B gets nothing.
                        bool click = t.phase == TouchPhase::Ended && g_ui.inputEnabled &&
                                     UIManager::RaycastForUIItem(t.position) == item.get();
                        Release(item.get(), click);
                    }
                }
                break;
            default:
                break;
        }
    }
    UIManager::OnInputUpdate.Invoke();
}

bool UIManager::InputEnabled() { return g_ui.inputEnabled; }

// Setting the current value again does nothing. When switching off, the flag changes before the
// releases, so handlers already see input as off.
void UIManager::SetInputEnabled(bool enabled) {
    if (g_ui.inputEnabled == enabled) return;
    g_ui.inputEnabled = enabled;
    if (enabled) return;
    // The list is taken out first because handlers may change g_ui.presses while the loop runs.
    auto presses = std::move(g_ui.presses);
    g_ui.presses.clear();
    for (auto& p : presses) {
        if (!p.item) continue;
        p.item->pressed_ = false;
        Release(p.item.get(), false);
    }
}

bool UIManager::IsTransitionLocked() { return g_ui.transitionLocked; }
void UIManager::SetTransitionLocked(bool locked) { g_ui.transitionLocked = locked; }
float UIManager::SwipeThreshold() { return g_ui.swipeThreshold; }
void UIManager::SetSwipeThreshold(float pixels) { g_ui.swipeThreshold = pixels; }
float UIManager::deltaTime() { return Time::unscaledDeltaTime(); }

// Does nothing for an item that is not pressed, so OnDisable can call it without checking.
void UIManager::CancelPress(UIItem* item) {
    if (!IsAlive(item) || !item->pressed_) return;
    std::erase_if(g_ui.presses, [item](const Press& p) { return p.item.get() == item || !p.item; });
    item->pressed_ = false;
    Release(item, false);
}

void UIManager::ClearChildPresses(UIItem* parent) {
    if (!IsAlive(parent)) return;
    // Collected before cancelling, since CancelPress erases from the list being walked. Refs are
    // held because one item's release handler may destroy the next.
    std::vector<Ref<UIItem>> children;
    for (const auto& p : g_ui.presses) {
        UIItem* item = p.item.get();
        if (item && item != parent && item->transform()->IsChildOf(parent->transform())) children.push_back(p.item);
    }
    for (auto& c : children) CancelPress(c.get());
}

// Camera depth outranks distance: a hit at distance 90 through a camera of depth 5 beats one at
// distance 2 through a camera of depth 1. Distance is compared only within one camera, and a
// camera that hits nothing passes the search to the next.
BoxCollider* UIManager::RaycastForCollider(Vector2 screenPosition) {
    g_ui.order.clear();
    for (UICamera* u : g_ui.cameras) {
        Camera* cam = u->camera();
        if (cam && cam->isActiveAndEnabled()) g_ui.order.push_back(cam);
    }
    std::stable_sort(g_ui.order.begin(), g_ui.order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : g_ui.order) {
        if (!cam->pixelRect().Contains(screenPosition)) continue;
        Ray ray = cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
        // An orthographic camera's ray is cut to the span between its planes: near 10 and far 100
        // give 90. Otherwise the full far distance is used.
        float limit = cam->farClipPlane - (cam->orthographic ? cam->nearClipPlane : 0.0f);
        BoxCollider* best = nullptr;
        float bestDistance = 0.0f;
        for (BoxCollider* c : BoxCollider::allColliders()) {
            if (!LayerMask::Contains(cam->cullingMask, c->gameObject()->layer())) continue;
            auto d = c->Raycast(ray, limit);
            // On equal distance the collider enabled later is on top.
            if (d && (!best || *d <= bestDistance)) {
                best = c;
                bestDistance = *d;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

UIItem* UIManager::RaycastForUIItem(Vector2 screenPosition) {
    BoxCollider* c = RaycastForCollider(screenPosition);
    if (!c) return nullptr;
    UIItem* item = c->GetComponent<UIItem>();
    return item && item->isActiveAndEnabled() ? item : nullptr;
}

// Input's hook is bound first, so that ProcessFrame collects the pointers of the current frame.
void UIManager::EnsureFrameHook() {
    Input::EnsureFrameHook();
    g_hook.Bind();
}

void UIManager::AddUICamera(UICamera* camera) {
    // The search keeps a camera from being listed twice when it is added again.
    if (camera && std::find(g_ui.cameras.begin(), g_ui.cameras.end(), camera) == g_ui.cameras.end()) {
        g_ui.cameras.push_back(camera);
    }
    EnsureFrameHook();
}

void UIManager::RemoveUICamera(UICamera* camera) { std::erase(g_ui.cameras, camera); }

// [SECTION] UIItem and UICamera

const char* ToString(UISoundType type) {
    switch (type) {
        case UISoundType::None:
            return "None";
        case UISoundType::Default:
            return "Default";
        case UISoundType::Button:
            return "Button";
    }
    return "None";
}

// Items are not registered anywhere; raycasts find them through their colliders.
void UIItem::OnEnable() { UIManager::EnsureFrameHook(); }

// An item disabled while held gets its release now, without a click, and does not stay marked as
// pressed.
void UIItem::OnDisable() { UIManager::CancelPress(this); }

Camera* UICamera::camera() const { return GetComponent<Camera>(); }

void UICamera::OnEnable() { UIManager::AddUICamera(this); }

void UICamera::OnDisable() { UIManager::RemoveUICamera(this); }

}  // namespace engine
