/*
 * Ties the screen's lifetime to its button listener and its mini help. The listener exists only
 * between OnEnable and OnDisable, while Show and Hide run the mini help alongside the base
 * screen's own transition. Clicks and the back action are passed on to the level, screen and game
 * managers, which are looked up at each use and may be absent.
 */
#include "screens/WhackAMoleScreen.h"

#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(WhackAMoleScreen);

void WhackAMoleScreen::OnEnable() {
    GUIScreen::OnEnable();
    if (mainButton) mainButton->OnClick.Add({this, &WhackAMoleScreen::MainButton_OnClick});
}

void WhackAMoleScreen::OnDisable() {
    // Must name the same object and method as the Add in OnEnable; otherwise listeners would pile
    // up with each enable and one click would be handled several times.
    if (mainButton) mainButton->OnClick.Remove({this, &WhackAMoleScreen::MainButton_OnClick});
    GUIScreen::OnDisable();
}

void WhackAMoleScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIScreen::Show(onFinished, isImmediately, delay, callInvokes);
    GUIControl* miniHelp = miniHelpControlInfo.Control();
    if (!miniHelp) return;
    if (TutorialManager* tutorials = TutorialManager::InstanceIfExist()) {
        miniHelpControlInfo.InitializeOffsetCellPosition(tutorials->MiniHelpPosition());
    }
    // Hiding first gives the help a known start state, and also leaves it hidden when the match
    // limit below is passed.
    miniHelp->HideImmediately();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const int matches = statistics ? statistics->MatchesCount() : 0;
    // The limit is inclusive: with the default of 9, a count of 9 still shows the help and 10 does
    // not. Without statistics the count is 0, which shows it unless the limit is negative.
    if (matches <= maxMatchNumberWithMiniHelp) miniHelp->Show();
}

void WhackAMoleScreen::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIControl* miniHelp = miniHelpControlInfo.Control();
    if (miniHelp && !miniHelp->IsHidden()) miniHelp->Hide();
    GUIScreen::Hide(onFinished, isImmediately, delay, callInvokes);
}

void WhackAMoleScreen::MainButton_OnClick() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    // Before the screen has finished showing the level is not waiting yet.
    if (level && level->CurrentLevelState() == LevelState::WhackAMole) level->WhackAMole();
}

void WhackAMoleScreen::ApplyBackAction() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    // The restart is a callback of the screen change, so without a screen manager neither happens.
    if (!screens) return;
    screens->HideCurrentAndShow(
        GUIScreenType::Menu,
        [](GUIControl*) {
            if (GameManager* game = GameManager::InstanceIfExist()) game->RestartGame();
        },
        true, true, false);
}
