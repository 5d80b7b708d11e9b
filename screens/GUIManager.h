#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera2D;
}

// The GUI root: owns the GUI camera, converts points between the screen and
// GUI space, gives layouts their retina factor and holds the GUI's input
// lock. The lock is a set of senders; input is back only when the last one
// has let go.
class GUIManager : public SingletonBehaviour<GUIManager> {
public:
    engine::Ref<engine::Camera2D> guiCamera;
    float defaultGUICameraZoom = -1.0f;
    // The blockers, each at most once, in the order they locked.
    std::vector<engine::Ref<engine::Component>> disablesInput;
    bool isNeedShowDisableStack = false;

    template <class V>
    void Fields(V& v) {
        v("guiCamera", guiCamera);
        v("isNeedShowDisableStack", isNeedShowDisableStack);
    }

    // 2 when the sprite kit runs in retina mode, else 1; worked out once.
    static float GUIMultiplier();
    engine::Vector3 GUICameraPosition() const;
    void ChangeCameraZoomFactor();

    static void InputDisable(engine::Component* sender);
    static void InputEnable(engine::Component* sender);
    void Input(engine::Component* sender, bool enable);

    static engine::Vector3 ScreenToWorldPoint(engine::Vector3 screenPosition);
    static engine::Vector3 WorldToScreenPoint(engine::Vector3 worldPosition);

    void CustomGUI_OnDebugGUI();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
