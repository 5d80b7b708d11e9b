#pragma once
#include <optional>

#include "guikit/layout/LayoutCellInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/sprites/Renderer.h"

// Scales a mesh to fill its cell (uniformly by default) and moves it to the
// cell's anchored edge.
class GUIMesh : public engine::Component, public ILayoutCellHandler {
public:
    engine::Ref<engine::Renderer> meshRenderer;  // else the object's own
    bool isUniformScale = true;

    template <class V>
    void Fields(V& v) {
        v("meshRenderer", meshRenderer);
        v("isUniformScale", isUniformScale);
    }

    void RepositionForCell(const LayoutCellInfo& info) override;

private:
    std::optional<engine::Vector2> meshSize;  // measured once
};
