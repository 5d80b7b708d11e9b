/*
 * Fills a bat row, switches it between selected, choosable and locked, and answers its taps.
 * InitScrollItem stores the bat and turns the button on; UpdateLabels then shows the state and
 * lets the row's kind add its own parts. A tap either raises OnBitSelected or goes to
 * StartBitGettingProcess, depending on IsAvailable. Effects are made on first use and kept for
 * later plays.
 */
#include "screens/GUIScrollItem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIScrollItem);

std::string GUIScrollItem::BoosterText(const std::string& name, float percent, bool isPercentVisible) {
    // The percent stays ahead of the colour code, so the code applies from the name on.
    const std::string prefix = isPercentVisible ? engine::Format("+ {0}% ", percent) : std::string();
    return prefix + BOOSTER_LABEL_STRING_COLOR + name;
}

BitManager* GUIScrollItem::CachedBitManager() {
    // The lookup is repeated until a manager exists, so callers must accept null.
    if (!cachedBitManager) cachedBitManager = BitManager::InstanceIfExist();
    return cachedBitManager.get();
}

void GUIScrollItem::OnEnable() {
    GUIScrollBase::OnEnable();
    if (mainButton) mainButton->OnClick += {this, &GUIScrollItem::MainButton_OnClick};
}

void GUIScrollItem::OnDisable() {
    GUIScrollBase::OnDisable();
    if (mainButton) mainButton->OnClick -= {this, &GUIScrollItem::MainButton_OnClick};
    if (selectionEffect) selectionEffect->Clear();
    // The button stays off after the row is enabled again, until InitScrollItem or a row kind
    // turns it back on.
    ChangeMainButtonAvailability(false);
}

bool GUIScrollItem::IsAvailable() {
    // Without a manager or a bat the row counts as locked.
    BitManager* bits = CachedBitManager();
    return bits && currentInfo && bits->IsBitAvailable(currentInfo->type);
}

void GUIScrollItem::InitScrollItem(BitInfo* info) {
    gameObject()->SetActive(true);
    currentInfo = info;
    ChangeMainButtonAvailability(true);
    BitManager* bits = CachedBitManager();
    const std::size_t entries = info ? info->boosterInfos.size() : 0;
    // Lines are filled up to the smallest of three limits. With 4 labels, the cap of 3 and 2
    // boosters, n is 2: labels 0 and 1 get text, labels 2 and 3 collapse.
    const std::size_t n = std::min({boosterLabels.size(), static_cast<std::size_t>(MAX_BOOSTER_LABELS_COUNT), entries});
    for (std::size_t i = 0; i < boosterLabels.size(); ++i) {
        BoosterLabelInfo& label = boosterLabels[i];
        if (i < n) {
            const BitInfo::BitBoosterInfo& booster = info->boosterInfos[i];
            if (label.boosterLabel) {
                // With no manager the name is empty and the percent is left out.
                label.boosterLabel->SetText(BoosterText(bits ? bits->GetBoosterText(booster.type) : std::string(),
                                                        booster.boosterPercent,
                                                        bits && bits->IsBoosterPercentVisible(booster.type)));
            }
            continue;
        }
        // Both cells shrink to zero as well, so the unused line takes no room in the layout.
        if (label.mainLabelCell) label.mainLabelCell->SetSizeValue(0.0f);
        if (label.offsetLabelCell) label.offsetLabelCell->SetSizeValue(0.0f);
        if (label.boosterLabel) label.boosterLabel->gameObject()->SetActive(false);
    }
}

void GUIScrollItem::UpdateLabels(bool isSelected) {
    auto setActive = [](const engine::Ref<engine::GameObject>& object, bool active) {
        if (object) object->SetActive(active);
    };
    const std::string collection = currentInfo ? currentInfo->iconsCollection : std::string();
    // A selected row does not ask IsAvailable; it hides the lock and the choose button outright
    // and tells the row's kind to hide its extras.
    if (isSelected) {
        setActive(selectedButtonLayouterObject, true);
        setActive(lockedSpriteLayouterObject, false);
        setActive(chooseButtonLayouterObject, false);
        if (mainSprite && currentInfo) mainSprite->SetSprite(collection, currentInfo->selectedIconName);
        UpdateUniqueLabels(false);
    } else {
        setActive(selectedButtonLayouterObject, false);
        if (mainSprite && currentInfo) mainSprite->SetSprite(collection, currentInfo->commonIconName);
        const bool isAvailable = IsAvailable();
        setActive(chooseButtonLayouterObject, isAvailable);
        setActive(lockedSpriteLayouterObject, !isAvailable);
        // The kind's own parts, such as a price, show just for a bat that is neither selected nor
        // available.
        UpdateUniqueLabels(!isAvailable);
    }
    // The layout comes last because the switches above change which parts take up room.
    if (rootLayouter) rootLayouter->UpdateLayout();
}

void GUIScrollItem::MainButton_OnClick() {
    if (IsAvailable()) {
        // The false tells listeners that the bat was owned already; a purchase raises the same
        // event with true.
        OnBitSelected.Invoke(Type(), false);
    } else {
        StartBitGettingProcess();
    }
}

void GUIScrollItem::PlaySelectionEffect() {
    if (!selectionEffect)
        selectionEffect = ScreenEffects::CreateLocal(SelectionEffectName, false, mainEffectParentTransform.get());
    if (selectionEffect) selectionEffect->Play(true);
}

void GUIScrollItem::PlayIdleEffect() {
    if (!idleEffect) idleEffect = ScreenEffects::CreateLocal(IdleEffectName, true, mainEffectParentTransform.get());
    if (idleEffect) idleEffect->Play(true);
}

void GUIScrollItem::StopSelectionEffect() {
    if (idleEffect) idleEffect->Stop();
}

void GUIScrollItem::BitsChoosingPopup_OnPrePopupHide() {
    // Clear is used on both effects here, while StopSelectionEffect uses Stop.
    if (selectionEffect) selectionEffect->Clear();
    if (idleEffect) idleEffect->Clear();
}

void GUIScrollItem::ChangeMainButtonAvailability(bool isEnabled) {
    if (mainButton) mainButton->SetEnabled(isEnabled);
}
