/*
 * Describes how a gift cell looks for one pair of cell type and day type. GiftManager searches its
 * list for both keys together and takes the first match, so a repeated pair further down has no
 * effect.
 */
#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "progression/DailyGiftCellDayType.h"
#include "progression/DailyGiftCellType.h"

// The look of one kind of gift cell on one kind of day.
struct DailyGiftCellInfo {
    DailyGiftCellType cellType = DailyGiftCellType::None;
    DailyGiftCellDayType dayType = DailyGiftCellDayType::None;
    std::string mainIconSpriteName;
    engine::Vector3 mainIconSpriteScale{1.0f, 1.0f, 1.0f};
    std::string descriptionLabelTextKey;
    engine::Color descriptionLabelColor;
    engine::Color mainBackColor;
    engine::Color secondaryColor;

    // Each key is the field's name in the stored data, so renaming one cuts existing data off from
    // its field.
    template <class V>
    void Fields(V& v) {
        v("cellType", cellType);
        v("dayType", dayType);
        v("mainIconSpriteName", mainIconSpriteName);
        v("mainIconSpriteScale", mainIconSpriteScale);
        v("descriptionLabelTextKey", descriptionLabelTextKey);
        v("descriptionLabelColor", descriptionLabelColor);
        v("mainBackColor", mainBackColor);
        v("secondaryColor", secondaryColor);
    }
};
