/*
 * Builds a horizontal line of bat rows when the popup is shown and carries out the player's
 * choice. Show first creates the rows, which fills scrollItems, and then walks that map to mark
 * the current bat and subscribe to each row, so the two steps can't be swapped. A row's selection
 * event updates the bat manager, the labels and the effects, and then schedules the hide.
 * OnDisable takes the subscriptions back.
 */
#include "screens/BitsChoosingPopup.h"

#include "framework/Scheduler.h"
#include "framework/utilities/StringExtension.h"
#include "guikit/sprites/UIMask.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/AnalyticsType.h"
#include "progression/BitManager.h"
#include "progression/BitUnlockType.h"
#include "progression/ContentManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScrollItem.h"

ENGINE_REGISTER_COMPONENT(BitsChoosingPopup);

namespace {

float Width(const engine::Ref<GUILayoutCell>& cell) {
    if (!cell) return 0.0f;
    const float laidOut = cell->ReceivedRect().width;
    // A cell no layouter has placed is as wide as its fixed size.
    return laidOut > 0.0f ? laidOut : cell->SizeValue();
}

// A side mask hung from the window's edge reaches as far out as the list
// can scroll, so no row shows beside the window; its height stays.
void FitMask(GUILayoutCell* cell, float length) {
    if (!cell) return;
    if (auto* mask = cell->GetComponent<UIMask>()) {
        mask->size.x = length;
        mask->Rebuild();
    }
}

}  // namespace

engine::Event<>& BitsChoosingPopup::OnNewBitSelected() {
    static engine::Event<> e;
    static engine::StaticReset reset{"BitsChoosingPopup.OnNewBitSelected", [] { e.Clear(); }};
    return e;
}

engine::Event<>& BitsChoosingPopup::OnPrePopupHide() {
    static engine::Event<> e;
    static engine::StaticReset reset{"BitsChoosingPopup.OnPrePopupHide", [] { e.Clear(); }};
    return e;
}

void BitsChoosingPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // StartHideRoutine switches the blocker on, so a new showing has to begin with it off.
    if (hideTouchBlocker) hideTouchBlocker->SetActive(false);
    InitializeScroll();
    InitializeItems(true);
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(AnalyticsKeys::BAT_POPUP_ENTER, AnalyticsType::DefaultGame);
}

void BitsChoosingPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // Listeners are told at the moment of the call, before the base popup handles its delay or
    // starts to hide.
    OnPrePopupHide().Invoke();
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void BitsChoosingPopup::OnDisable() {
    for (auto& [type, item] : scrollItems) {
        if (item) item->OnBitSelected -= {this, &BitsChoosingPopup::OnBitSelected};
    }
    GUIPopup::OnDisable();
}

GUIScrollItem* BitsChoosingPopup::ItemByType(BitType type) const {
    auto it = scrollItems.find(type);
    return it == scrollItems.end() ? nullptr : it->second.get();
}

// [SECTION] List

void BitsChoosingPopup::InitializeScroll() {
    BitManager* bits = BitManager::InstanceIfExist();
    ContentManager* content = ContentManager::InstanceIfExist();
    if (!bits || !content) return;
    std::vector<BitInfo*> listed;
    // A type the manager has no info for is dropped here and leaves no gap, unlike a bat whose row
    // can't be created further down.
    for (BitType type : bitsPriority) {
        if (BitInfo* info = bits->GetBitInfo(type)) listed.push_back(info);
    }
    // The layout has to run before the widths are read, because Width prefers the rectangle a cell
    // has received over its fixed size.
    if (forceLayouter) {
        forceLayouter->Initialize();
        forceLayouter->UpdateLayout();
    }
    engine::Transform* container =
        scrollView && scrollView->contentContainer ? scrollView->contentContainer.get() : transform();
    const float itemWidth = Width(contentCell);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        BitInfo* info = listed[i];
        // Video bats share the row kind of coin bats. Only the choice of row changes:
        // InitScrollItem still gets the info with its real unlock type.
        const BitUnlockType kind = info->unlockType == BitUnlockType::Video ? BitUnlockType::Coins : info->unlockType;
        GUIScrollItem* item = content->CreateScrollItemByBitUnlockType(kind);
        if (!item) continue;  // the gap of a bat without a row stays
        item->transform()->SetParent(container, false);
        if (contentCell && item->RootLayouter())
            contentCell->layoutHandlerObjects.emplace_back(item->RootLayouter()->gameObject());
        item->transform()->SetLocalPosition({itemWidth * static_cast<float>(i), 0.0f, 0.0f});
        item->transform()->SetLocalScale(engine::Vector3::one());
        item->InitScrollItem(info);
        // Each type should be listed once in bitsPriority. A repeat would replace this entry, and
        // the earlier row would stay on screen without labels, subscription or selection.
        scrollItems[info->type] = item;
    }
    if (forceLayouter) forceLayouter->UpdateLayout();
    // The length is how far the list can travel, not how wide it is: 8 bats of 200 in a window of
    // 900 give 1600 - 900 = 700. Three bats give -300, which is raised to 1. Bats without a row
    // count too, as their gaps stay.
    const float length = itemWidth * static_cast<float>(listed.size()) - Width(viewScrollCell);
    if (scrollView) scrollView->contentLength = length > 1.0f ? length : 1.0f;
    const float maskSize = scrollView ? scrollView->contentLength : 1.0f;
    if (leftMaskCell) leftMaskCell->SetSizeValue(maskSize);
    if (rightMaskCell) rightMaskCell->SetSizeValue(maskSize);
    if (leftMaskLayouter) leftMaskLayouter->UpdateLayout();
    if (rightMaskLayouter) rightMaskLayouter->UpdateLayout();
    FitMask(leftMaskCell.get(), maskSize);
    FitMask(rightMaskCell.get(), maskSize);
}

// Passing false refreshes the labels and the idle effect without subscribing to the rows a second
// time.
void BitsChoosingPopup::InitializeItems(bool isEventNeeded) {
    BitManager* bits = BitManager::InstanceIfExist();
    const BitType current = bits ? bits->CurrentBitType() : BitType::None;
    for (auto& [type, item] : scrollItems) {
        if (!item) continue;
        if (type == current) {
            selectedItem = item;
            item->PlayIdleEffect();
        }
        if (isEventNeeded) item->OnBitSelected += {this, &BitsChoosingPopup::OnBitSelected};
        item->UpdateLabels(type == current);
    }
}

// [SECTION] Selection

void BitsChoosingPopup::OnBitSelected(BitType type, bool isBitJustBought) {
    // The old row loses its mark before the new one gets it. In this order a tap on the row
    // already selected still ends with its label marked.
    if (selectedItem) selectedItem->UpdateLabels(false);
    if (GUIScrollItem* item = ItemByType(type)) {
        BitManager* bits = BitManager::InstanceIfExist();
        // Choosing the bat already in use stores nothing and sends no analytics, but the effects
        // still play and the popup still closes.
        if (bits && bits->CurrentBitType() != type) {
            bits->SetCurrentBitType(type);
            if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
                const StatisticsManager::EventParameters parameters = {
                    {"content_type", StringExtension::PascalToSnakeCase(engine::EnumToString(type))}};
                statistics->SendGameEvent(AnalyticsKeys::BAT_SELECTED, &parameters, false);
            }
        }
        selectedItem = item;
        item->UpdateLabels(true);
        item->PlaySelectionEffect();
        item->PlayIdleEffect();
        for (auto& [other, row] : scrollItems) {
            if (row && row.get() != item) row->StopSelectionEffect();
        }
    }
    // Raised after the selection has been stored, so listeners that ask the bat manager see the
    // new bat.
    if (isBitJustBought) OnNewBitSelected().Invoke();
    StartHideRoutine();
}

void BitsChoosingPopup::StartHideRoutine() {
    if (hideTouchBlocker) hideTouchBlocker->SetActive(true);
    // Rows can report several selections before the delay ends; only the first schedules a hide.
    if (isHiding) return;
    isHiding = true;
    // The callback holds a Ref and tests it when the delay ends, since the popup may be gone by
    // then.
    const engine::Ref<BitsChoosingPopup> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (BitsChoosingPopup* popup = self.get()) popup->Hide();
        },
        hideDelay, false);
}
