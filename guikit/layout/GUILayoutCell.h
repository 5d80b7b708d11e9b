#pragma once
#include <string>
#include <vector>

#include "guikit/layout/LayoutCellInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

// One slice of a layouter: fixed pixels, a weight of the free length or a
// fraction of the whole. It moves itself to the centre of its slice and hands
// the slice to the handlers on its listed objects.
class GUILayoutCell : public engine::Component {
public:
    GUILayoutCellType type = GUILayoutCellType::FixedSize;
    std::vector<engine::Ref<engine::GameObject>> layoutHandlerObjects;
    AnchorType cellContentAnchor = AnchorType::Center;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("sizeValue", sizeValue);
        v("cellContentAnchor", cellContentAnchor);
        v("layoutHandlerObjects", layoutHandlerObjects);
    }

    void Awake() override;

    GUILayoutCellType Type() const { return type; }
    void SetType(GUILayoutCellType value) { type = value; }
    float SizeValue() const { return sizeValue; }
    // Stores the value and doubles it again for a fixed cell in retina mode.
    void SetSizeValue(float value);
    // Stores the value as it is.
    void SetFixedSizeValue(float value) { sizeValue = value; }
    AnchorType CellContentAnchor() const { return cellContentAnchor; }
    const engine::Rect& ReceivedRect() const { return receivedRect; }
    GUILayouterType ReceivedType() const { return receivedType; }
    const std::vector<engine::Ref<engine::GameObject>>& LayoutHandlerObjects() const { return layoutHandlerObjects; }
    const std::string& CachedName();
    engine::Transform* CachedTransform() { return transform(); }

    void Reposition(GUILayouterType layoutType, const engine::Rect& rect);
    void InitHandlerObjects();
    void ResetLayoutHandlers() { layoutHandlers.clear(); }

protected:
    // Fixed sizes are authored in points; retina mode doubles them.
    virtual void MultiplyRetinaSize();

    float sizeValue = 0.0f;

private:
    struct Handler {
        engine::Ref<engine::Component> component;
        ILayoutCellHandler* handler;
    };

    engine::Rect receivedRect;
    GUILayouterType receivedType = GUILayouterType::Horizontal;
    std::vector<Handler> layoutHandlers;
    std::string cachedName;
    bool nameCached = false;
};

// A marker the editor's layout updater looks for; no behaviour.
class GUILayoutUpdater : public engine::Component {};
