/*
 * Places a menu slot in its layout cell, sets up its size and visibility tweens, and switches its
 * content part on or off. Initialize does the set-up and ends in MarkVisible, which later calls
 * use to change the marked state. A tap on the icon goes out through one static event that carries
 * the slot, so a single listener can serve all slots.
 */
#include "screens/GUIMovingMenuControl.h"

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/tweens/SceneTweens.h"
#include "monetization/VibrationType.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"

ENGINE_REGISTER_COMPONENT(GUIMovingMenuControl);

engine::Event<GUIMovingMenuControl*>& GUIMovingMenuControl::OnIconButtonClick() {
    static engine::Event<GUIMovingMenuControl*> e;
    static engine::StaticReset reset{"GUIMovingMenuControl", [] { e.Clear(); }};
    return e;
}

void GUIMovingMenuControl::OnEnable() {
    if (iconButton) iconButton->OnClick += {this, &GUIMovingMenuControl::IconButton_OnClick};
}

void GUIMovingMenuControl::OnDisable() {
    if (iconButton) iconButton->OnClick -= {this, &GUIMovingMenuControl::IconButton_OnClick};
}

void GUIMovingMenuControl::Initialize(GUILayoutCell* parentCell, float showSize, float hideSize,
                                      float additionalRightSize, bool isVisibleValue) {
    if (parentCell) {
        // Registers the slot's own layouter with the parent cell as one of its layout handlers.
        if (rootLayouter) parentCell->layoutHandlerObjects.emplace_back(rootLayouter->gameObject());
        transform()->SetParent(parentCell->transform(), false);
        transform()->SetLocalPosition({0, 0, 0});
    }
    if (mainCellTween) {
        mainCellTween->beginSize = hideSize;
        mainCellTween->endSize = showSize;
        mainCellTween->duration = showHideDuration;
        // The slot starts at its expanded size, since the end size is showSize.
        mainCellTween->SetEndStateImmediately();
    } else if (iconButton) {
        // A slot that does not size itself puts its icon beside those of
        // the slots in front, so that each icon stays in reach.
        engine::Vector3 p = iconButton->transform()->localPosition();
        // The shift is added to the current position, so a second Initialize would move the icon
        // further.
        p.x += additionalRightSize;
        iconButton->transform()->SetLocalPosition(p);
    }
    // Both widths move at the same speed.
    if (descriptionCellTween && showSize != hideSize) {
        // Time is scaled by distance. If the slot grows from 100 to 300 in 0.25 seconds and the
        // description from 0 to 100, the description takes 0.25 * 100 / 200 = 0.125. Equal sizes
        // would divide by zero, so they keep the tween's own duration.
        descriptionCellTween->duration = showHideDuration *
                                         (descriptionCellTween->endSize - descriptionCellTween->beginSize) /
                                         (showSize - hideSize);
    }
    if (visibilityControl) {
        for (const TweenData& data : visibilityControl->TweensData()) {
            if (data.tween) data.tween->duration = visibilityChangeDuration;
        }
        // Starting from hidden lets the MarkVisible call below animate the content in when the
        // slot is marked.
        visibilityControl->HideImmediately();
    }
    MarkVisible(isVisibleValue, false);
}

void GUIMovingMenuControl::MarkVisible(bool isUpgradeVisible, bool isImmediately) {
    // Recorded before the early returns, so IsVisible is right even when there is nothing to
    // animate.
    isVisible = isUpgradeVisible;
    if (!visibilityControl) return;
    const Callback done = [this](GUIControl*) { UpdateShowControl(false); };
    if (isVisible) {
        if (visibilityControl->IsShown()) return;
        // UpdateShowControl gets true before the change starts and false from the callback when it
        // is done; a slot already in the wanted state gets neither call.
        UpdateShowControl(true);
        visibilityControl->Show(done, isImmediately, true);
    } else {
        if (visibilityControl->IsHidden()) return;
        UpdateShowControl(true);
        visibilityControl->Hide(done, isImmediately, true);
    }
}

void GUIMovingMenuControl::IconButton_OnClick() { OnIconButtonClick().Invoke(this); }
