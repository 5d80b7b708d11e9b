/*
 * Places one cell in the slice its layouter computed and passes that slice on. Reposition stores
 * the rect, moves the object along the layout axis and calls RepositionForCell on the collected
 * handlers. InitHandlerObjects fills that list from layoutHandlerObjects in Awake, and again in a
 * later Reposition while the list is still empty.
 */
#include "guikit/layout/GUILayoutCell.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SpriteKit.h"

ENGINE_REGISTER_COMPONENT(GUILayoutCell);
ENGINE_REGISTER_COMPONENT(GUILayoutUpdater);

void GUILayoutCell::Awake() {
    InitHandlerObjects();
    MultiplyRetinaSize();
}

void GUILayoutCell::SetSizeValue(float value) {
    sizeValue = value;
    MultiplyRetinaSize();
}

void GUILayoutCell::MultiplyRetinaSize() {
    // Doubles in place, so a second call on the same stored value doubles it again: 50 becomes
    // 100, then 200.
    if (type == GUILayoutCellType::FixedSize && engine::SpriteKit::IsRetina()) sizeValue *= 2.0f;
}

const std::string& GUILayoutCell::CachedName() {
    if (!nameCached) {
        cachedName = gameObject()->name();
        nameCached = true;
    }
    return cachedName;
}

void GUILayoutCell::Reposition(GUILayouterType layoutType, const engine::Rect& rect) {
    receivedRect = rect;
    receivedType = layoutType;
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    // Only the coordinate on the layout axis changes; the other one keeps its value.
    if (layoutType == GUILayouterType::Vertical) {
        p.y = rect.center().y;
    } else {
        p.x = rect.center().x;
    }
    t->SetLocalPosition(p);
    if (layoutHandlers.empty() && !layoutHandlerObjects.empty()) InitHandlerObjects();
    const LayoutCellInfo info{layoutType, cellContentAnchor, rect};
    for (const Handler& h : layoutHandlers) {
        // The raw handler pointer is used only while the Ref to its component still holds.
        if (h.component) h.handler->RepositionForCell(info);
    }
}

void GUILayoutCell::InitHandlerObjects() {
    for (const auto& object : layoutHandlerObjects) {
        ILayoutCellHandler* handler = nullptr;
        engine::Component* owner = nullptr;
        if (object) {
            // The first live component that implements the interface stands for the whole object.
            for (const auto& c : object->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* h = dynamic_cast<ILayoutCellHandler*>(c.get())) {
                    handler = h;
                    owner = c.get();
                    break;
                }
            }
        }
        if (!handler) {
            // CachedName is read before the rename, so repeated failures do not stack the suffix.
            gameObject()->SetName(CachedName() + "(NOT_FOUND_HANDLERS)");
            CustomDebug::LogWarning("no handlers found in GUILayoutCell references, gameObject name = " + CachedName(),
                                    this);
            continue;
        }
        const bool listed = std::any_of(layoutHandlers.begin(), layoutHandlers.end(),
                                        [&](const Handler& h) { return h.handler == handler && h.component; });
        if (!listed) layoutHandlers.push_back({engine::Ref<engine::Component>(owner), handler});
    }
}
