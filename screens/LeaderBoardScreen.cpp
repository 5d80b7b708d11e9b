/*
 * Decides when the buttons of the results screen appear and what a tap on the cross leads to.
 * Enabling hides the buttons and subscribes to the board and map events, either of which schedules
 * their return. The cross closes the screen directly after a run without distance; otherwise it
 * raises the tap event, after the story and end-game popups when a story is due. Later, the hiding
 * of the money popup leads to the chest popup or closes the screen.
 */
#include "screens/LeaderBoardScreen.h"

#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/Scheduler.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "progression/CommonUtility.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/BigboardMap.h"
#include "screens/GUILeaderboardScrollView.h"
#include "screens/GUIPopup.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(LeaderBoardScreen);

namespace {
// Lets callers pass unset references: a null component gives a null object instead of being
// dereferenced.
engine::GameObject* ObjectOf(engine::Component* component) { return component ? component->gameObject() : nullptr; }
}  // namespace

engine::Event<>& LeaderBoardScreen::OnTapButtonCicked() {
    static engine::Event<> event;
    static engine::StaticReset reset{"LeaderBoardScreen", [] { event.Clear(); }};
    return event;
}

// Static, so the popup callbacks can raise the tap without holding a screen that may be gone by
// then.
void LeaderBoardScreen::RaiseTap() { OnTapButtonCicked().Invoke(); }

void LeaderBoardScreen::MoveTouch(float yHeight) {
    // A screen height of 2000 and a yHeight of 0.25 give the cell a size of 500.
    if (underScrollCell) underScrollCell->SetSizeValue(static_cast<float>(ScreenDimensions::Height()) * yHeight);
    if (rootLayouter) rootLayouter->UpdateLayout();
}

void LeaderBoardScreen::ShowControls() {
    BitManager* bits = BitManager::InstanceIfExist();
    // The wait applies only when bit popups are needed; without them, or without a BitManager, the
    // delay is 0.
    const float delay = bits && bits->AreBitPopupsNeeded() ? tapShowingDelay : 0.0f;
    // The screen may be gone when the delayed call runs, so the call checks this reference first.
    const engine::Ref<LeaderBoardScreen> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            LeaderBoardScreen* screen = self.get();
            if (!screen) return;
            CommonUtility::SetObjectActive(ObjectOf(screen->menuLayouter.get()), true);
            CommonUtility::SetObjectActive(ObjectOf(screen->crossButton.get()), true);
        },
        delay, false);
}

void LeaderBoardScreen::CrossButton_OnClick() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    // Taps are ignored until the level has reached its Finish state.
    if (!level || level->CurrentLevelState() != LevelState::Finish) return;
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    // The negated test also sends a NaN distance down this path.
    if (!(level->Distance() > 0.0f)) {
        if (screens) screens->HideCurrentScreen(nullptr, true, true, false);
        return;
    }
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    LeagueManager* leagues = LeagueManager::InstanceIfExist();
    // A fake league holds the story back even when its flag is set, and the tap is then raised at
    // once.
    const bool isStoryDue = statistics && statistics->IsResultHistoryAvailable() && leagues && !leagues->IsFakeLeague();
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (isStoryDue && popups) {
        // The queue holds the end-game popup until the story has hidden.
        popups->ShowPopup(
            GUIPopupType::ResultHistory,
            [](GUIControl*) {
                if (GUIPopupManager* queue = GUIPopupManager::InstanceIfExist())
                    queue->ShowPopup(
                        GUIPopupType::EndGame, [](GUIControl*) { RaiseTap(); }, false, true, false);
            },
            false, true, false);
        return;
    }
    RaiseTap();
}

void LeaderBoardScreen::GUIPopup_OnHide(GUIPopup* popup) {
    if (!popup || popup->PopupType() != GUIPopupType::MoneyFlying) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (statistics && statistics->IsGameChestGot()) {
        if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
            popups->ShowPopup(GUIPopupType::GameChest, nullptr, false, true, false);
        // With a chest won, the screen is left open and the chest popup is shown instead of
        // closing it.
        return;
    }
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
        screens->HideCurrentScreen(nullptr, true, true, false);
}

void LeaderBoardScreen::OnEnable() {
    GUIScreen::OnEnable();
    CommonUtility::SetObjectActive(ObjectOf(crossButton.get()), false);
    CommonUtility::SetObjectActive(ObjectOf(scrollButton.get()), false);
    CommonUtility::SetObjectActive(ObjectOf(menuLayouter.get()), false);
    if (crossButton) crossButton->OnClick.Add({this, &LeaderBoardScreen::CrossButton_OnClick});
    GUILeaderboardScrollView::OnScrollFinished() += {this, &LeaderBoardScreen::ShowControls};
    BigboardMap::OnBigboardAppear() += {this, &LeaderBoardScreen::ShowControls};
    GUIPopup::OnHide() += {this, &LeaderBoardScreen::GUIPopup_OnHide};
}

void LeaderBoardScreen::OnDisable() {
    // Three of these events are static and outlive the screen, so a handler left behind could be
    // called on a disabled or destroyed one.
    if (crossButton) crossButton->OnClick.Remove({this, &LeaderBoardScreen::CrossButton_OnClick});
    GUILeaderboardScrollView::OnScrollFinished() -= {this, &LeaderBoardScreen::ShowControls};
    BigboardMap::OnBigboardAppear() -= {this, &LeaderBoardScreen::ShowControls};
    GUIPopup::OnHide() -= {this, &LeaderBoardScreen::GUIPopup_OnHide};
    GUIScreen::OnDisable();
}
