#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/SortingLayer.h"

namespace engine {

class Camera;
class Material;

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

    // The material drawn with, shared with whoever else holds it (null:
    // the renderer's own way of drawing).
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Drops the renderer's own copy, if it had one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy, made from the shared material (or a new
    // default one) on first use; changing it changes this renderer only.
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // The shared material's render queue (the transparent queue without one).
    int RenderQueue() const;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& allRenderers();
    // The renderers a camera sees (by its culling mask), back to front:
    // sorting layer, then sorting order, then the material's render queue,
    // then farther from the camera first; a SortingGroup above a renderer
    // sorts its subtree as one (RenderSortKey).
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
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    // Closes the list's holes left by disabled renderers.
    static void CloseHoles();

    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    // Where this renderer stands in the enabled list (kNotListed: not in it).
    std::size_t registryIndex_ = kNotListed;
};

}  // namespace engine
