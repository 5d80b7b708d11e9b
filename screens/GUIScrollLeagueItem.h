/*
 * Declares the row for a bat that comes with a league. While the bat is locked it shows the
 * league's distance, found by matching the bat's type.
 */
#pragma once
#include <string>

#include "guikit/text/SpriteTextMesh.h"
#include "screens/GUIScrollItem.h"

struct League;

// A bat a league rewards: the league's distance while it is locked.
class GUIScrollLeagueItem : public GUIScrollItem {
public:
    engine::Ref<engine::GameObject> distanceLayouterObject;
    engine::Ref<SpriteTextMesh> distanceTextMesh;
    std::string distanceUnitKey;

    template <class V>
    void Fields(V& v) {
        GUIScrollItem::Fields(v);
        v("distanceLayouterObject", distanceLayouterObject);
        v("distanceTextMesh", distanceTextMesh);
        v("distanceUnitKey", distanceUnitKey);
    }

    void UpdateUniqueLabels(bool isElementsVisible) override;

private:
    const League* CachedLeague();
    // Null until CachedLeague finds a match; the row does not own the league.
    const League* cachedLeague = nullptr;
};
