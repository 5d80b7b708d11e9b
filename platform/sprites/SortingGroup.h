#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

// Sorts a whole subtree as one: among other renderers the subtree's
// renderers take the group's sorting layer and order (and its distance);
// inside it they sort by their own. Groups nest.
class SortingGroup : public Component {
public:
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    // An unknown name selects "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Groups enabled on active objects; drawing skips the walk up the
    // hierarchy while there are none.
    static int activeCount();

    template <class V>
    void Fields(V& v) {
        v("sortingLayerID", sortingLayerID_);
        v("sortingOrder", sortingOrder_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

// Where one drawn thing goes in the back-to-front order: one level for each
// sorting group it sits in (outermost first), then itself. Levels compare
// by sorting layer, order, render queue, then farther first; `tie` keeps
// groups together and equal things in a fixed order.
struct RenderSortKey {
    static constexpr int kMaxLevels = 4;  // deeper groups sort with the outermost three
    struct Level {
        int layerValue = 0;
        int order = 0;
        int queue = 0;
        float depth = 0.0f;
        int kind = 0;  // 0 the drawn thing, 1 a group
        std::int64_t tie = 0;
    };
    std::array<Level, kMaxLevels> levels{};
    int count = 0;

    // `drawn`'s place with its own layer id, order and queue; `tie` orders
    // equal things (their enable order). Depth is along the camera's
    // forward axis from `eye`.
    static RenderSortKey For(const Component& drawn, int sortingLayerID, int order, int queue, std::int64_t tie,
                             Vector3 eye, Vector3 forward);
    friend bool operator<(const RenderSortKey& a, const RenderSortKey& b);
};

}  // namespace engine
