#pragma once
#include "platform/camera/Camera.h"
#include "platform/core/Component.h"

namespace engine {

// Marks the camera on its object as a GUI camera: GUI items are hit through
// it. With several, the one of the highest depth is tried first.
class UICamera : public Component {
public:
    Camera* camera() const;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
