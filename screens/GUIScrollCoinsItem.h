#pragma once
#include "guikit/text/SpriteTextMesh.h"
#include "screens/GUIScrollItem.h"

// A bat bought with coins: the price while it is locked; a tap buys it when
// the coins cover a price above zero.
class GUIScrollCoinsItem : public GUIScrollItem {
public:
    engine::Ref<engine::GameObject> coinsLayouterObject;
    engine::Ref<SpriteTextMesh> coinsTextMesh;

    template <class V>
    void Fields(V& v) {
        GUIScrollItem::Fields(v);
        v("coinsLayouterObject", coinsLayouterObject);
        v("coinsTextMesh", coinsTextMesh);
    }

    void UpdateUniqueLabels(bool isElementsVisible) override;
    void StartBitGettingProcess() override;
};
