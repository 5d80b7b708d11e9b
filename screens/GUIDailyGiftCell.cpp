/*
 * Fills a calendar cell in one call to Initialize: it attaches the cell to its parent, fetches the
 * look for the cell and day type from the gift manager, then paints icon, colours, day text and
 * reward. Each scene reference is tested first, so a cell may leave some of them out.
 */
#include "screens/GUIDailyGiftCell.h"

#include <string>

#include "guikit/LocalisationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GiftManager.h"
#include "screens/ScreenText.h"

ENGINE_REGISTER_COMPONENT(GUIDailyGiftCell);

void GUIDailyGiftCell::Initialize(DailyGiftCellType cellType, DailyGiftCellDayType dayType, int dayNumber,
                                  GUILayoutCell* parentCell, int reward) {
    if (parentCell) {
        if (mainLayouter) parentCell->layoutHandlerObjects.emplace_back(mainLayouter->gameObject());
        transform()->SetParent(parentCell->transform(), false);
        transform()->SetLocalPosition({0, 0, 0});
    }
    if (!cachedGiftManager) cachedGiftManager = GiftManager::InstanceIfExist();
    currentInfo = cachedGiftManager ? cachedGiftManager->CellInfoByType(cellType, dayType) : nullptr;
    // With no look found the cell is already attached to its parent but keeps its previous
    // visuals.
    if (!currentInfo) return;

    if (mainIconSprite) {
        ScreenText::SetSpriteIfKnown(mainIconSprite.get(), currentInfo->mainIconSpriteName);
        mainIconSprite->transform()->SetLocalScale(currentInfo->mainIconSpriteScale);
    }
    if (mainBackSprite) mainBackSprite->SetColor(currentInfo->mainBackColor);
    if (labelSprite) labelSprite->SetColor(currentInfo->secondaryColor);
    if (descriptionLabel) {
        // For dayNumber 3, %tag_number% in the localized text becomes "3".
        descriptionLabel->SetText(ScreenText::ReplaceTag(ScreenText::Localized(currentInfo->descriptionLabelTextKey),
                                                         "%tag_number%", std::to_string(dayNumber)));
        descriptionLabel->SetColor(currentInfo->descriptionLabelColor);
    }

    // Past days and chest days hide the reward: a Current chest gives false, a Current cell of
    // another type gives true.
    const bool isRewardShown = dayType != DailyGiftCellDayType::Previous && cellType != DailyGiftCellType::Chest;
    if (rewardRoot) rewardRoot->SetActive(isRewardShown);
    if (!isRewardShown) return;
    for (const auto& label : rewardLabels) {
        if (!label) continue;
        // A reward of 0 hides the labels while rewardRoot stays active.
        label->gameObject()->SetActive(reward > 0);
        label->SetText(ScreenText::PlainNumber(static_cast<float>(reward)));
        if (dayType == DailyGiftCellDayType::Current)
            label->transform()->SetLocalScale(currentInfo->mainIconSpriteScale);
    }
    // Reached only when the reward is shown, so a current chest day leaves the label sprite's
    // scale alone.
    if (dayType == DailyGiftCellDayType::Current && labelSprite)
        labelSprite->transform()->SetLocalScale(currentInfo->mainIconSpriteScale);
}
