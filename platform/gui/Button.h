#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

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
class Button : public Component {
public:
    ButtonClickedEvent onClick;
    bool interactable = true;

    bool Press() {
        if (!interactable || !isActiveAndEnabled()) return false;
        onClick.Invoke();
        return true;
    }

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
    }
};

}  // namespace engine::UI
