/*
 * Links a run to what the player sees and presses. Presses of the main button go out through two
 * static events, so listeners need no pointer to the screen. In the other direction, a level
 * entering Flying shows the distance bar, and each Update reads the distance, the league goal and
 * the best distance afresh, turns them into fractions of the goal and slides the two pointers.
 * Start stores the level that this update reads; without one the distance counts as 0. Managers
 * are looked up on first use and then kept.
 */
#include "screens/GameScreen.h"

#include <algorithm>
#include <cmath>

#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "flight/TransformMode.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/input/UIItem.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/MissionNotification.h"
#include "screens/ProgressBarColor.h"
#include "screens/TutorialSubScreen.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemKeys.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(GameScreen);

// The function's static event is shared by all instances and built on the first call. The reset
// beside it holds the action that drops its listeners, under a key different from the release
// event's.
engine::Event<>& GameScreen::OnMainButtonClicked() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GameScreen", [] { e.Clear(); }};
    return e;
}

engine::Event<>& GameScreen::OnMainButtonReleased() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GameScreen.released", [] { e.Clear(); }};
    return e;
}

// Rounds down before the cast, so 1234.9 reads 1234 and a goal is not shown as reached early.
std::string GameScreen::DistanceText(float distance) {
    return engine::ToString(static_cast<std::int64_t>(std::floor(distance)));
}

// A manager that is not there yet is not remembered as absent: each call looks again until one is
// found. The two getters below work the same way.
LeagueManager* GameScreen::CachedLeagueManager() {
    if (!cachedLeagueManager) cachedLeagueManager = LeagueManager::InstanceIfExist();
    return cachedLeagueManager.get();
}

StatisticsManager* GameScreen::CachedStatisticsManager() {
    if (!cachedStatisticsManager) cachedStatisticsManager = StatisticsManager::InstanceIfExist();
    return cachedStatisticsManager.get();
}

LevelsManager* GameScreen::CachedLevelsManager() {
    if (!cachedLevelsManager) cachedLevelsManager = LevelsManager::InstanceIfExist();
    return cachedLevelsManager.get();
}

// [SECTION] Life cycle

void GameScreen::OnEnable() {
    GUIScreen::OnEnable();
    if (mainButton) {
        mainButton->OnDown.Add({this, &GameScreen::MainButton_OnDown});
        mainButton->OnUp.Add({this, &GameScreen::MainButton_OnUp});
    }
    // The level events do not belong to this screen, so OnDisable has to take off both handlers,
    // or they would still be registered for a disabled screen.
    Level::OnLevelStateChanged().Add({this, &GameScreen::Level_OnLevelStateChanged});
    Level::OnDistanceChanged().Add({this, &GameScreen::Level_OnDistanceChanged});
}

void GameScreen::OnDisable() {
    if (mainButton) {
        mainButton->OnDown.Remove({this, &GameScreen::MainButton_OnDown});
        mainButton->OnUp.Remove({this, &GameScreen::MainButton_OnUp});
    }
    Level::OnLevelStateChanged().Remove({this, &GameScreen::Level_OnLevelStateChanged});
    Level::OnDistanceChanged().Remove({this, &GameScreen::Level_OnDistanceChanged});
    GUIScreen::OnDisable();
}

void GameScreen::Start() {
    // Comes before the tutorial is made, because CreateTutorialSubScreen passes this level's
    // tutorialPosition on.
    if (LevelsManager* levels = CachedLevelsManager()) currentLevel = levels->CurrentLevel();
    CreateTutorialSubScreen();
    if (chestAnimation) chestAnimation->gameObject()->SetActive(false);
}

void GameScreen::Update() { UpdateDistanceProgressBar(engine::Time::deltaTime()); }

void GameScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIScreen::Show(onFinished, isImmediately, delay, callInvokes);
    if (missionNotification) missionNotification->Initialize(true);
    if (distanceBar) distanceBar->Initialize();
}

void GameScreen::ApplyBackAction() {
    // Duplicates are refused: a second back press while the pause popup is
    // open would otherwise queue another pause behind it.
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist()) {
        popups->ShowPopup(GUIPopupType::Pause, nullptr, false, false, false);
    }
}

// [SECTION] Input and level events

void GameScreen::MainButton_OnDown() { OnMainButtonClicked().Invoke(); }

void GameScreen::MainButton_OnUp() { OnMainButtonReleased().Invoke(); }

void GameScreen::Level_OnLevelStateChanged(LevelState state, engine::Vector3 position) {
    (void)position;
    if (state != LevelState::Flying) return;
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    // During the hit tutorial the bar stays as it is; ShowDistanceBar can still bring it up later.
    if (tutorials && tutorials->isHitTutorialActive) return;
    if (distanceBarControl) distanceBarControl->Show();
}

void GameScreen::Level_OnDistanceChanged(float distance) {
    // Lasts only until the next Update, which writes the goal into this same label.
    if (distanceLabel) distanceLabel->SetText(DistanceText(distance));
}

// [SECTION] Tutorial and distance bar

TutorialSubScreen* GameScreen::Tutorial() {
    if (!tutorial) {
        CreateTutorialSubScreen();
        if (tutorialParentCellLayouter) tutorialParentCellLayouter->UpdateLayout();
    }
    return tutorial.get();
}

void GameScreen::CreateTutorialSubScreen() {
    if (tutorial || tutorialTemplate.empty()) return;
    // Without a dedicated cell the hints hang directly under the screen.
    engine::Transform* parent = tutorialParentCell ? tutorialParentCell->transform() : transform();
    auto* made = tutorialTemplate.Instantiate<TutorialSubScreen>(parent);
    if (!made) return;
    made->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    made->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Stored before Initialize, so a call to Tutorial from within it would find this one and not
    // make a second.
    tutorial = made;
    made->Initialize(tutorialParentCell.get(), currentLevel ? currentLevel->tutorialPosition : engine::Vector3{});
}

// Acts only when the wanted state differs from the present one, so repeated calls do not start
// Show or Hide again.
void GameScreen::ShowDistanceBar(bool isShowNeeded) {
    if (!distanceBarControl) return;
    const bool shown = distanceBarControl->IsShown();
    if (!shown && isShowNeeded) {
        distanceBarControl->Show();
    } else if (shown && !isShowNeeded) {
        distanceBarControl->Hide();
    }
}

void GameScreen::UpdatePointer(DistancePointer& pointer, float fraction, float distance) {
    if (pointer.leftDistanceCell && pointer.rightDistanceCell) {
        // The two cells share a fixed length, taken from their present sizes with the GUI
        // multiplier divided out. If they read 300 and 100 with a multiplier of 2, the total is
        // 200, and a fraction of 0.25 sets the right cell to 50 and the left to 150.
        const float total = (pointer.rightDistanceCell->SizeValue() + pointer.leftDistanceCell->SizeValue()) /
                            GUIManager::GUIMultiplier();
        pointer.rightDistanceCell->SetSizeValue(fraction * total);
        pointer.leftDistanceCell->SetSizeValue((1.0f - fraction) * total);
    }
    if (pointer.distanceLabel) pointer.distanceLabel->SetText(DistanceText(distance));
}

void GameScreen::UpdateDistanceProgressBar(float deltaTime) {
    (void)deltaTime;
    LeagueManager* leagues = CachedLeagueManager();
    // Without a league goal yet the goal counts as 1, as the bar does, so
    // the fractions stay numbers.
    const float leagueGoal = leagues ? leagues->MaxDistance() : 0.0f;
    const float goal = leagueGoal > 0.0f ? leagueGoal : 1.0f;
    const float d = currentLevel ? currentLevel->Distance() : 0.0f;
    // The clamp keeps the pointer on the bar once the goal is passed: 1200 of 1000 gives 1, while
    // the pointer's label still says 1200.
    const float f = std::clamp(d / goal, 0.0f, 1.0f);

    // The stored handler doubles as the "already made" mark, so the effect is created once. If
    // creation yields nothing, the next frame tries again.
    if (f >= 1.0f && !progressBarEffect) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            progressBarEffect = effects->CreateSystem(ParticleSystemKeys::GAME_SCREEN_PROGRESS_BAR_DISTANCE, true,
                                                      {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(),
                                                      progressBarEffectParentTransform.get(), TransformMode::Local);
            if (progressBarEffect) progressBarEffect->Play(true);
        }
    }
    // The bar is given the raw distance, not the fraction the pointers use.
    if (distanceBar) distanceBar->UpdateFill(d, false);
    if (distanceLabel) distanceLabel->SetText(DistanceText(leagueGoal));

    UpdatePointer(currentDistancePointer, f, d);

    // The best-distance pointer goes for good once the run catches up. With a best of 500 and a
    // goal of 1000 it stands at 0.5 until the distance reaches 500. With no best yet, the first
    // update already hides it, since 0 is not below 0.
    if (!isMaxDistancePointerGone) {
        StatisticsManager* statistics = CachedStatisticsManager();
        const float best = statistics ? statistics->MaxDistance() : 0.0f;
        if (d < best) {
            const float fb = std::clamp(best / goal, 0.0f, 1.0f);
            UpdatePointer(maxDistancePointer, fb, best);
        } else {
            isMaxDistancePointerGone = true;
            if (maxDistancePointer.pointerObject) maxDistancePointer.pointerObject->SetActive(false);
        }
    }

    // Done last, after both pointers have set their cell sizes, so one layout pass covers them
    // together.
    if (distanceRootLayouter) distanceRootLayouter->UpdateLayout();
}
