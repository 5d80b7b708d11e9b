#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerEvents.h"

namespace engine::UI {

// The listeners of an engine UI button's click.
class ButtonClickedEvent {
public:
    void AddListener(Action<> listener) { event_.Add(std::move(listener)); }
    void RemoveListener(const Action<>& listener) { event_.Remove(listener); }
    void RemoveAllListeners() { event_.Clear(); }
    int ListenerCount() const { return event_.Count(); }
    void Invoke() const { event_.Invoke(); }

private:
    Event<> event_;
};

// An engine UI button. Press() is what a pointer release over it does: it
// calls the listeners when the button is interactable, enabled and active.
// On a canvas it is drawn as the RawImage on its object, tinted by its
// state, and the event system presses it through the elements on its
// object and below it.
class Button : public Component, public IPointerHandler {
public:
    ButtonClickedEvent onClick;
    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Press() {
        if (!interactable || !isActiveAndEnabled()) return false;
        onClick.Invoke();
        return true;
    }

    // Held down by a pointer now.
    bool IsPressed() const { return pressed_; }
    // What its image is multiplied by.
    Color StateTint() const {
        if (!interactable) return disabledColor;
        return pressed_ ? pressedColor : Color::white();
    }

    void OnPointerDown(const PointerEventData& /*data*/) override { pressed_ = interactable; }
    void OnPointerUp(const PointerEventData& /*data*/) override { pressed_ = false; }
    void OnPointerClick(const PointerEventData& /*data*/) override { Press(); }
    void OnDisable() override { pressed_ = false; }

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

private:
    bool pressed_ = false;
};

}  // namespace engine::UI
