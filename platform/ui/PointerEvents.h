#pragma once
#include "platform/math/Vector2.h"

namespace engine::UI {

// One pointer as the event system hands it to a handler. Positions are
// screen pixels from the bottom-left corner.
struct PointerEventData {
    int pointerId = 0;  // the finger, or Input::kMouseFingerId for the mouse
    Vector2 position;
    Vector2 pressPosition;
};

// A component that takes pointer presses on the canvas element it sits on
// or on an element below it in the hierarchy. The handler nearest to the
// element hit gets the press; the same handler gets the release, and the
// click when the release is over an element it handles.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
};

}  // namespace engine::UI
