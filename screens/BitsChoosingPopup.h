#pragma once
#include <unordered_map>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/scroll/UIScrollView.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "progression/BitInfo.h"
#include "progression/BitType.h"
#include "screens/GUIPopup.h"

class GUIScrollItem;

// The bat list of the menu: one row per bat in the designer's order. An
// owned bat is selected with a tap, a locked one offers its way of getting
// it; after a selection the popup closes itself.
class BitsChoosingPopup : public GUIPopup {
public:
    engine::Ref<UIScrollView> scrollView;
    engine::Ref<GUILayoutCell> viewScrollCell;
    engine::Ref<GUILayoutCell> contentCell;
    engine::Ref<GUILayouter> forceLayouter;
    std::vector<BitType> bitsPriority;
    engine::Ref<GUILayouter> leftMaskLayouter;
    engine::Ref<GUILayoutCell> leftMaskCell;
    engine::Ref<GUILayouter> rightMaskLayouter;
    engine::Ref<GUILayoutCell> rightMaskCell;
    float hideDelay = 0.5f;
    engine::Ref<engine::GameObject> hideTouchBlocker;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("scrollView", scrollView);
        v("viewScrollCell", viewScrollCell);
        v("contentCell", contentCell);
        v("forceLayouter", forceLayouter);
        v("bitsPriority", bitsPriority);
        v("leftMaskLayouter", leftMaskLayouter);
        v("leftMaskCell", leftMaskCell);
        v("rightMaskLayouter", rightMaskLayouter);
        v("rightMaskCell", rightMaskCell);
        v("hideDelay", hideDelay);
        v("hideTouchBlocker", hideTouchBlocker);
    }

    // A bat was bought from the list and selected.
    static engine::Event<>& OnNewBitSelected();
    // The popup starts hiding.
    static engine::Event<>& OnPrePopupHide();

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void OnDisable() override;

    void InitializeScroll();
    void InitializeItems(bool isEventNeeded);

    GUIScrollItem* ItemByType(BitType type) const;
    GUIScrollItem* SelectedItem() const { return selectedItem.get(); }
    // The content length the list was given.
    float ScrollLength() const { return scrollView ? scrollView->contentLength : 0.0f; }

private:
    void OnBitSelected(BitType type, bool isBitJustBought);
    void StartHideRoutine();

    std::unordered_map<BitType, engine::Ref<GUIScrollItem>, BitInfo::BitTypeComparer, BitInfo::BitTypeComparer>
        scrollItems;
    engine::Ref<GUIScrollItem> selectedItem;
    bool isHiding = false;
};
