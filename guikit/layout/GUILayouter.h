#pragma once
#include <optional>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/LayoutCellInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

// Splits its occupied length along one axis among the cells on its direct
// children: fixed cells first, then flexible ones by weight. A root layouter
// takes the GUI screen size and lays out again when the orientation changes.
class GUILayouter : public engine::Component, public ILayoutCellHandler {
public:
    GUILayouterType type = GUILayouterType::Horizontal;
    GUILayouterRotationType rotationType = GUILayouterRotationType::Both;
    bool isRootLayouter = true;
    bool isInversed = false;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("rotationType", rotationType);
        v("isRootLayouter", isRootLayouter);
        v("isInversed", isInversed);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    GUILayouterType Type() const { return type; }
    void SetType(GUILayouterType value) { type = value; }
    GUILayouterRotationType RotationType() const { return rotationType; }
    void SetRotationType(GUILayouterRotationType value) { rotationType = value; }
    bool IsRootLayouter() const { return isRootLayouter; }
    void SetIsRootLayouter(bool value) { isRootLayouter = value; }
    engine::Transform* CachedTransform() { return transform(); }

    const std::optional<engine::Rect>& OccupiedPixels() const { return occupiedPixels; }
    // Stores the area, collects the cells when none are known, lays out.
    void SetOccupiedPixels(const engine::Rect& rect);

    // A root layouter's area from the GUI screen size; nothing once laid.
    void Initialize();
    void ResetLayouter();
    void UpdateLayout();
    void RepositionForCell(const LayoutCellInfo& info) override;

private:
    void OnDeviceOrientationChanged(GUILayouterRotationType rotation);
    engine::Routine InitializeAtEndOfFrame();
    void CollectCells();

    std::vector<engine::Ref<GUILayoutCell>> cells;
    bool isDirty = false;
    bool subscribed = false;
    std::optional<engine::Rect> occupiedPixels;
};
