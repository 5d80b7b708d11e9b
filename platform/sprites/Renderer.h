#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/SortingLayer.h"

namespace engine {

class Camera;

// Base of everything drawn: the enabled flag (Component's), sorting layer
// and order, and the world bounds. Enabled renderers on active objects are
// listed for the drawing back end.
//
// Subclasses hook OnRendererEnable/OnRendererDisable instead of OnEnable and
// OnDisable, which keep the list.
class Renderer : public Component {
public:
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    // An unknown name selects "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The axis-aligned box around the drawn geometry, in world space.
    virtual Bounds bounds() const = 0;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& allRenderers();
    // The renderers a camera sees (by its culling mask), back to front:
    // sorting layer, then sorting order, then farther from the camera first.
    // `out` is cleared first; keep it between frames to avoid allocation.
    static void CollectForCamera(const Camera& camera, std::vector<Renderer*>& out);

    template <class V>
    void Fields(V& v) {
        v("sortingLayerID", sortingLayerID_);
        SortingLayerByName byName{&sortingLayerID_};
        v("sortingLayer", byName);  // the same, by the layer's name
        v("sortingOrder", sortingOrder_);
    }

    void OnEnable() final;
    void OnDisable() final;

protected:
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}
    // World AABB of local points through the object's transform.
    Bounds WorldBoundsOf(const Vector3* local, int count) const;

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
