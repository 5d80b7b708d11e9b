/*
 * Declares the row whose locked bat is paid for with gems. It adds a price label and a mark to the
 * common row, which calls its two overrides.
 */
#pragma once
#include "guikit/text/SpriteTextMesh.h"
#include "screens/GUIScrollItem.h"

// A bat bought with gems: the price and, once affordable, a mark.
class GUIScrollGemsItem : public GUIScrollItem {
public:
    engine::Ref<engine::GameObject> gemsLayouterObject;
    engine::Ref<SpriteTextMesh> gemsTextMesh;
    // Switched by comparing the price with the notification controller's gem limit.
    engine::Ref<engine::GameObject> notificationSceneObject;

    template <class V>
    void Fields(V& v) {
        GUIScrollItem::Fields(v);
        v("gemsLayouterObject", gemsLayouterObject);
        v("gemsTextMesh", gemsTextMesh);
        v("notificationSceneObject", notificationSceneObject);
    }

    void UpdateUniqueLabels(bool isElementsVisible) override;
    void StartBitGettingProcess() override;
};
