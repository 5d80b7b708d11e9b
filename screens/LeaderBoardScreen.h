#pragma once
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "screens/GUIScreen.h"

class GUIPopup;

// The results of a run with a distance: a cross button and a row of menu
// controls, shown once the league map (or the leaderboard) has settled, and
// the tap flow from the cross through the story, end-game, bat and run-coins
// popups back to the menu.
class LeaderBoardScreen : public GUIScreen {
public:
    float tapShowingDelay = 0.5f;
    engine::Ref<engine::UIItem> crossButton;
    engine::Ref<GUILayouter> menuLayouter;
    engine::Ref<engine::UIItem> scrollButton;
    engine::Ref<GUILayoutCell> underScrollCell;
    engine::Ref<GUILayouter> rootLayouter;

    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("tapShowingDelay", tapShowingDelay);
        v("crossButton", crossButton);
        v("menuLayouter", menuLayouter);
        v("scrollButton", scrollButton);
        v("underScrollCell", underScrollCell);
        v("rootLayouter", rootLayouter);
    }

    // The player has passed the cross button (and the story and end-game popups when due).
    static engine::Event<>& OnTapButtonCicked();

    // Places the scroll button over the leaderboard's touch area; yHeight is
    // a fraction of the screen height.
    void MoveTouch(float yHeight);
    void CrossButton_OnClick();
    // The league map has appeared or the leaderboard has settled.
    void ShowControls();
    void GUIPopup_OnHide(GUIPopup* popup);

    void OnEnable() override;
    void OnDisable() override;

private:
    static void RaiseTap();
};
