/*
 * Declares a menu slot that derived classes can extend through its virtual methods. Two separate
 * states meet here: the slot's expanded or collapsed size, driven by the cell tweens, and the
 * marked state, driven by visibilityControl and kept in isVisible.
 */
#pragma once
#include "guikit/control/GUIControl.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/tweens/SceneTweens.h"
#include "monetization/VibrationType.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/BaseSprite.h"

// One slot of the menu's bottom panel: it expands (Show) and collapses
// (Hide) like a card of a stack, shows its content part only while it is
// the marked slot, and reports taps on its icon.
class GUIMovingMenuControl : public GUIControl {
public:
    engine::Ref<GUILayouter> rootLayouter;
    // Optional: with it the slot sizes itself, without it Initialize shifts the icon sideways
    // instead.
    engine::Ref<Modules::Legacy::Tweens::TweenGUICellSize> mainCellTween;
    engine::Ref<GUIControl> descriptionCellControl;
    // Its begin and end sizes must be set beforehand, because Initialize only derives the duration
    // from them.
    engine::Ref<Modules::Legacy::Tweens::TweenGUICellSize> descriptionCellTween;
    // Time for the whole slot's size change; the description's share is worked out from it.
    float showHideDuration = 0.25f;
    engine::Ref<engine::UIItem> iconButton;
    engine::Ref<GUIControl> visibilityControl;
    // Written into every tween of visibilityControl by Initialize, replacing their own durations.
    float visibilityChangeDuration = 0.2f;
    engine::Ref<engine::BaseSprite> iconSprite;
    VibrationType upgradeVibrationType{};

    template <class V>
    void Fields(V& v) {
        GUIControl::Fields(v);
        v("rootLayouter", rootLayouter);
        v("mainCellTween", mainCellTween);
        v("descriptionCellControl", descriptionCellControl);
        v("descriptionCellTween", descriptionCellTween);
        v("showHideDuration", showHideDuration);
        v("iconButton", iconButton);
        v("visibilityControl", visibilityControl);
        v("visibilityChangeDuration", visibilityChangeDuration);
        v("iconSprite", iconSprite);
        v("upgradeVibrationType", upgradeVibrationType);
    }

    static engine::Event<GUIMovingMenuControl*>& OnIconButtonClick();

    void OnEnable() override;
    void OnDisable() override;
    // Takes the expanded size before the collapsed one; additionalRightSize matters only when
    // mainCellTween is absent.
    virtual void Initialize(GUILayoutCell* parentCell, float showSize, float hideSize, float additionalRightSize,
                            bool isVisible);
    virtual void MarkVisible(bool isUpgradeVisible, bool isImmediately);
    virtual void Refresh() {}
    // Called with true as a visibility change begins and false once it has ended; the base does
    // nothing.
    virtual void UpdateShowControl(bool) {}
    virtual void IconButton_OnClick();

    bool IsVisible() const { return isVisible; }

protected:
    bool isVisible = false;
};
