/*
 * Declares the common bat row that the coin, gem, league and subscription rows build on. The base
 * keeps the bat, the button and the effects, and drives the visible state through InitScrollItem
 * and UpdateLabels, in that order. Kinds change three points: whether the bat is available, what a
 * tap on a locked one does, and which extra labels show.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/BitInfo.h"
#include "progression/BitType.h"
#include "screens/GUIScrollBase.h"

class BitManager;
class ParticleSystemHandler;

// One booster line of a bat row with the cells that collapse when unused.
struct BoosterLabelInfo {
    engine::Ref<SpriteTextMesh> boosterLabel;
    // This cell and the offset cell get size 0 when the bat has no booster for the line.
    engine::Ref<GUILayoutCell> mainLabelCell;
    engine::Ref<GUILayoutCell> offsetLabelCell;

    template <class V>
    void Fields(V& v) {
        v("boosterLabel", boosterLabel);
        v("mainLabelCell", mainLabelCell);
        v("offsetLabelCell", offsetLabelCell);
    }
};

// A bat row: the bat's picture and boosters, selected, choosable or locked.
// Tapping an owned bat selects it; a locked one starts the way of getting it
// that the row's kind offers (none here).
class GUIScrollItem : public GUIScrollBase {
public:
    // Caps the filled lines even if the template has more labels; the labels above the cap are
    // collapsed.
    static constexpr int MAX_BOOSTER_LABELS_COUNT = 3;
    // Put right before the booster's name in the label text.
    static constexpr const char* BOOSTER_LABEL_STRING_COLOR = "^C56ceffff";
    static constexpr const char* SelectionEffectName = "FxBitsChoosingPopupIncome";
    static constexpr const char* IdleEffectName = "FxBitsChoosingPopupSparkle";

    // (bat, bought just now)
    engine::Event<BitType, bool> OnBitSelected;

    engine::Ref<engine::BaseSprite> mainSprite;
    engine::Ref<engine::UIItem> mainButton;
    engine::Ref<GUILayouter> rootLayouter;
    // UpdateLabels keeps one of these three objects on: selected wins, then choose for an
    // available bat, else locked.
    engine::Ref<engine::GameObject> selectedButtonLayouterObject;
    engine::Ref<engine::GameObject> lockedSpriteLayouterObject;
    engine::Ref<engine::GameObject> chooseButtonLayouterObject;
    // Parent of both the selection and the idle effect.
    engine::Ref<engine::Transform> mainEffectParentTransform;
    std::vector<BoosterLabelInfo> boosterLabels;

    template <class V>
    void Fields(V& v) {
        v("mainSprite", mainSprite);
        v("mainButton", mainButton);
        v("rootLayouter", rootLayouter);
        v("selectedButtonLayouterObject", selectedButtonLayouterObject);
        v("lockedSpriteLayouterObject", lockedSpriteLayouterObject);
        v("chooseButtonLayouterObject", chooseButtonLayouterObject);
        v("mainEffectParentTransform", mainEffectParentTransform);
        v("boosterLabels", boosterLabels);
    }

    // "+ {0}% " with the percent when it is shown, then the coloured name.
    static std::string BoosterText(const std::string& name, float percent, bool isPercentVisible);

    void OnEnable() override;
    void OnDisable() override;
    void BitsChoosingPopup_OnPrePopupHide() override;
    // Asked anew on each tap and each update of an unselected row, so a bat gained meanwhile is
    // noticed without another InitScrollItem.
    virtual bool IsAvailable();
    virtual void StartBitGettingProcess() {}
    // The argument is true while the bat is locked and not selected. Overrides must also handle
    // false, which hides their parts.
    virtual void UpdateUniqueLabels(bool) {}

    // Accepts null: the row then has no bat, its booster lines collapse and Type gives None.
    void InitScrollItem(BitInfo* info);
    void UpdateLabels(bool isSelected);
    void PlaySelectionEffect();
    void PlayIdleEffect();
    void StopSelectionEffect();
    void ChangeMainButtonAvailability(bool isEnabled);

    BitType Type() const { return currentInfo ? currentInfo->type : BitType::None; }
    BitInfo* CurrentInfo() const { return currentInfo.get(); }
    GUILayouter* RootLayouter() const { return rootLayouter.get(); }
    ParticleSystemHandler* IdleEffect() const { return idleEffect.get(); }
    ParticleSystemHandler* SelectionEffect() const { return selectionEffect.get(); }

protected:
    BitManager* CachedBitManager();
    void MainButton_OnClick();

    // Set by InitScrollItem and null before it, so the methods test it before use.
    engine::Ref<BitInfo> currentInfo;
    // Both effects stay null until first played, and the getters above can return null.
    engine::Ref<ParticleSystemHandler> selectionEffect;
    engine::Ref<ParticleSystemHandler> idleEffect;
    engine::Ref<BitManager> cachedBitManager;
};
