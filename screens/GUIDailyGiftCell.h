/*
 * Declares a calendar cell whose scene references come from Fields and whose content comes from
 * Initialize. The look chosen there is kept, so callers can ask for it, or for the icon's
 * transform, afterwards.
 */
#pragma once
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/DailyGiftCellDayType.h"
#include "progression/DailyGiftCellInfo.h"
#include "progression/DailyGiftCellType.h"

class GiftManager;

// One day of the gift calendar: its picture, its day label and, for days
// still to come that pay coins or gems, the reward.
class GUIDailyGiftCell : public engine::Component {
public:
    engine::Ref<GUILayouter> mainLayouter;
    engine::Ref<engine::BaseSprite> mainIconSprite;
    engine::Ref<engine::BaseSprite> mainBackSprite;
    engine::Ref<SpriteTextMesh> descriptionLabel;
    engine::Ref<engine::GameObject> rewardRoot;
    // Every label gets the same reward text; null entries are skipped.
    std::vector<engine::Ref<SpriteTextMesh>> rewardLabels;
    engine::Ref<engine::BaseSprite> labelSprite;

    template <class V>
    void Fields(V& v) {
        v("mainLayouter", mainLayouter);
        v("mainIconSprite", mainIconSprite);
        v("mainBackSprite", mainBackSprite);
        v("descriptionLabel", descriptionLabel);
        v("rewardRoot", rewardRoot);
        v("rewardLabels", rewardLabels);
        v("labelSprite", labelSprite);
    }

    void Initialize(DailyGiftCellType cellType, DailyGiftCellDayType dayType, int dayNumber, GUILayoutCell* parentCell,
                    int reward);

    // Null before Initialize, and again after a call that finds no look.
    const DailyGiftCellInfo* CellInfo() const { return currentInfo; }
    // Falls back to the cell's own transform when there is no icon.
    engine::Transform* IconTransform() const { return mainIconSprite ? mainIconSprite->transform() : transform(); }

private:
    // Not owned; it is the pointer handed out by the gift manager.
    const DailyGiftCellInfo* currentInfo = nullptr;
    // Looked up in Initialize and kept, so later calls search again only while it is null.
    engine::Ref<GiftManager> cachedGiftManager;
};
