/*
 * Turns the frame's touches into down, up and click calls on UI handlers. While an event system is
 * enabled, the input-phase hook collects the pointers; a began touch is raycast against the
 * canvases and remembered as a press under its finger id, and the ended or cancelled touch looks
 * that press up again. The presses and the list of enabled systems are shared by all instances, so
 * several enabled systems still process each frame once.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/device/FrameHookBinding.h"
#include "platform/input/Input.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Canvas.h"

namespace engine::UI {
namespace {

[[maybe_unused]] const ComponentType& registered = RegisterComponentType<EventSystem>("UI.EventSystem");

struct Press {
    int pointerId = 0;
    Ref<Component> handler;  // null: the press hit an element with no handler
    Vector2 pressPosition;
};

struct EventState {
    std::vector<EventSystem*> enabled;
    std::vector<Press> presses;
    std::vector<Touch> pointers;  // scratch
};

EventState g_events;
FrameHookBinding g_hook{FramePhase::Input, [] { EventSystem::ProcessFrame(); }};
StaticReset reset_{"engine::UI::EventSystem", [] {
                       g_hook.Unbind();
                       g_events = EventState{};
                   }};

IPointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<IPointerHandler*>(c) : nullptr; }

Press* FindPress(int pointerId) {
    for (auto& p : g_events.presses) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

void Begin(const Touch& t) {
    // A second begin for a finger already held is ignored, which keeps one press per id.
    if (FindPress(t.fingerId)) return;
    Component* target = Canvas::RaycastTarget(t.position);
    if (!target) return;
    Component* handler = EventSystem::HandlerFor(target);
    // Stored even when the handler is null, so the press still counts in pressCount.
    g_events.presses.push_back({t.fingerId, Ref<Component>(handler), t.position});
    if (IPointerHandler* h = AsHandler(handler)) h->OnPointerDown({t.fingerId, t.position, t.position});
}

void End(const Touch& t) {
    Press* p = FindPress(t.fingerId);
    if (!p) return;
    // Copied because the erase below invalidates the pointer. The press is removed before the
    // handler runs, so code called from it no longer sees this finger as down.
    const Press press = *p;
    std::erase_if(g_events.presses, [&](const Press& x) { return x.pointerId == t.fingerId; });
    Component* handler = press.handler.get();
    if (!handler) return;
    const PointerEventData data{t.fingerId, t.position, press.pressPosition};
    AsHandler(handler)->OnPointerUp(data);
    // A cancelled touch gives an up but no click. The Ref is read again because OnPointerUp may
    // have destroyed the handler.
    if (t.phase != TouchPhase::Ended || !press.handler) return;
    Component* over = Canvas::RaycastTarget(t.position);
    // Handlers are compared, not elements: pressing a button's label and releasing over its image
    // still clicks the button.
    if (over && EventSystem::HandlerFor(over) == handler) AsHandler(handler)->OnPointerClick(data);
}

// Ends every press without a click (the event system went away).
void ReleaseAll() {
    // Taken out of the shared state first, so a handler that changes the presses does not disturb
    // this loop.
    auto presses = std::move(g_events.presses);
    g_events.presses.clear();
    for (const Press& p : presses) {
        if (IPointerHandler* h = AsHandler(p.handler.get()))
            h->OnPointerUp({p.pointerId, p.pressPosition, p.pressPosition});
    }
}

}  // namespace

EventSystem* EventSystem::current() { return g_events.enabled.empty() ? nullptr : g_events.enabled.front(); }

Component* EventSystem::HandlerFor(Component* element) {
    if (!element) return nullptr;
    // Climbs from the element itself, so the nearest enabled handler wins and a disabled one lets
    // the search go on to its parents.
    for (const Transform* t = element->transform(); t; t = t->parent()) {
        for (const auto& owned : t->gameObject()->components()) {
            Component* c = owned.get();
            if (c->isActiveAndEnabled() && AsHandler(c)) return c;
        }
    }
    return nullptr;
}

int EventSystem::pressCount() { return static_cast<int>(g_events.presses.size()); }

void EventSystem::ProcessFrame() {
    if (!current()) return;
    Input::CollectPointers(g_events.pointers);
    for (const Touch& t : g_events.pointers) {
        switch (t.phase) {
            case TouchPhase::Began:
                Begin(t);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                End(t);
                break;
            // Moving or resting touches need no work; a release raycasts again at its own
            // position.
            default:
                break;
        }
    }
}

void EventSystem::OnEnable() {
    g_events.enabled.push_back(this);
    Input::EnsureFrameHook();
    g_hook.Bind();
}

void EventSystem::OnDisable() {
    std::erase(g_events.enabled, this);
    // While another event system stays enabled the presses carry on under it; when the last one
    // goes, held handlers get their up call.
    if (!current()) ReleaseAll();
}

}  // namespace engine::UI
