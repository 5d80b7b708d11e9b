#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine::UI {

// Routes pointers to the canvases, each frame right after input is read: a
// touch (or, with no touch, the left mouse button) that begins over a
// canvas element presses the pointer handler nearest to the topmost
// element there; its end releases that handler and clicks it when it ends
// over an element of the same handler. Elements that do not take the
// pointer are passed through; one that does but has no handler swallows
// the press. It works only while an event system is active in the scene,
// and apart from the sprite kit's GUI input switch (UIManager): a canvas
// keeps working while the game's GUI is locked.
class EventSystem : public Component {
public:
    // The first event system enabled of those enabled now; null when none.
    static EventSystem* current();

    // The handler that a press over the element would reach: the first
    // enabled IPointerHandler on its object or above it, or null.
    static Component* HandlerFor(Component* element);

    // Presses held now, by any pointer.
    static int pressCount();

    // The frame step, run right after input is read.
    static void ProcessFrame();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::UI
