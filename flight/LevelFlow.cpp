// The run's state machine, the run screen's button, the kick hand-over, the
// frame update and the building of a run.
#include <cmath>

#include "flight/AudioManager.h"
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/CustomAdvertisingManager.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Ground.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "monetization/CommonEvents.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "progression/ContentManager.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"
#include "world/ObstacleManager.h"
#include "world/ParallaxObjects.h"
#include "world/ParticleSystemManager.h"

namespace {
// Collision chain length at which a combo counts towards the Combinator mission.
constexpr int kMinCombo = 2;

// The default branch also covers NONE, the value InitLevel sets, so a run without a recorded kick
// is reported as "miss".
const char* KickText(BitKickType kick) {
    switch (kick) {
        case BitKickType::NORMAL:
            return "normal";
        case BitKickType::AMAZING:
            return "amazing";
        default:
            return "miss";
    }
}
}  // namespace

// Without a tutorial manager the hit tutorial counts as inactive, and the button and menu take
// their normal paths.
bool Level::IsHitTutorialActive() const {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    return tutorials && tutorials->isHitTutorialActive;
}

// The field keeps the fraction, while listeners get the whole part: 12.9 is stored as 12.9 and
// announced as 12. The event fires on each call, even if the whole part is unchanged.
void Level::SetDistance(float value) {
    distance = value;
    OnDistanceChanged().Invoke(static_cast<float>(static_cast<int>(value)));
}

// The pointers are tested before they are used, so a run whose characters were not built simply
// reports false. PressMainButton relies on this for its own unchecked uses.
bool Level::IsGameStartAvailable() const {
    return currentFlyingCharacter && currentBeatingCharacter && currentFlyingCharacter->IsMainAnimationAvailable() &&
           currentBeatingCharacter->IsMainAnimationAvailable();
}

// Entry actions run once per change, because setting the current state again returns at once. That
// matters for Flying, which both BeatingCharacter_OnBeat and the penguin's own state event
// request: the second request must not count another match. The new state is stored before the
// actions, so code they call already reads it.
void Level::SetCurrentLevelState(LevelState state) {
    if (state == currentLevelState) return;
    currentLevelState = state;
    if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance()) {
        // The banner belongs to the flight: entering any other state hides it.
        if (state == LevelState::Flying) {
            ads->ShowBanner();
        } else {
            ads->HideBanner();
        }
    }
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    switch (state) {
        case LevelState::WaitingJump:
            // Going through SetDistance also tells the listeners about the zero. The idle time
            // starts over here because UpdateLevel adds to it in the other states too.
            SetDistance(0.0f);
            currentTimeForAutomaticShowingMenuScreen = 0.0f;
            break;
        case LevelState::Flying: {
            // The start time means something only together with hasFlown, which InitLevel clears;
            // the code that reports the flight's length tests the flag first.
            startLevelTime = engine::DateTime::Now();
            hasFlown = true;
            if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist()) {
                obstacles->SetGenerationObstaclesAvailability(true);
            }
            if (CameraController* camera = CameraController::InstanceIfExist()) {
                camera->ApplyShakeWithDuration(beatShakeDuration, beatShakeRadius, CameraShakeConstraints::None);
            }
            if (statistics) {
                // The count goes up before the start event is sent, so start and finish carry the
                // same number: with 7 matches stored, both report 8. Taking off also ends the row
                // of misses.
                statistics->SetMatchesCount(statistics->MatchesCount() + 1);
                statistics->SetMissInARowCount(0);
                CommonEvents::SendLevelStart(statistics->MatchesCount());
            }
            break;
        }
        case LevelState::Finish:
            SendFinishAnalytics();
            PlayStickEffect();
            // A penguin eaten by piranhas leaves generation switched on, and UpdateLevel keeps
            // updating the obstacles for it after the finish.
            if (currentFlyingCharacter && !currentFlyingCharacter->IsEatenByPiranhas()) {
                if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist()) {
                    obstacles->SetGenerationObstaclesAvailability(false);
                }
            }
            break;
        case LevelState::WhackAMole:
            EnterWhackAMole();
            // Each entry into this state lengthens the row of misses; the next flight sets it back
            // to zero.
            if (statistics) statistics->SetMissInARowCount(statistics->MissInARowCount() + 1);
            break;
        default:
            break;
    }
    // Listeners are told last, when counters, banner and obstacles already match the new state.
    OnLevelStateChanged().Invoke(state, CurrentFlyingCharacterPosition());
}

// Sends two reports of the same finish: the level event with its length and result, then a game
// event with details. Both need the statistics manager, so without it nothing is sent.
void Level::SendFinishAnalytics() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    // A run that never flew has no flight time.
    const int seconds = hasFlown ? static_cast<int>((engine::DateTime::Now() - startLevelTime).TotalSeconds()) : 0;
    // Any death type other than None makes the result a fail. A run without a penguin counts as
    // complete.
    const bool isDead = currentFlyingCharacter && currentFlyingCharacter->deathType != FlyingCharacterDeathType::None;
    CommonEvents::SendLevelFinish(statistics->MatchesCount(), seconds,
                                  isDead ? CommonEvents::LevelResult::Fail : CommonEvents::LevelResult::Complete);
    // The casts fix the type each value is stored with: a double, a 64-bit integer or a string.
    // KickText returns a plain character pointer, which is wrapped into a string for the same
    // reason.
    StatisticsManager::EventParameters parameters;
    parameters["minutes_in_game"] = static_cast<double>(statistics->MinutesInGame());
    parameters["internet"] = std::string(
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable ? "no" : "yes");
    parameters["ability_not_activated"] = static_cast<std::int64_t>(isAbilityUsed ? 1 : 0);
    // The fraction is cut off, not rounded: 153.8 is reported as 153.
    parameters["meters"] = static_cast<std::int64_t>(static_cast<int>(distance));
    parameters["kick_type"] = std::string(KickText(kickType));
    parameters["match_number"] = static_cast<std::int64_t>(statistics->MatchesCount());
    parameters["session_number"] = static_cast<std::int64_t>(statistics->SessionsCount());
    statistics->SendGameEvent("match_finish", &parameters, false);
}

// Plays only for a penguin that died by sticking. The ground is the effect's parent, so without a
// background or its ground there is nothing to attach it to. World mode matches the penguin's
// position, which is passed in world coordinates.
void Level::PlayStickEffect() {
    if (!currentFlyingCharacter || currentFlyingCharacter->deathType != FlyingCharacterDeathType::Stick) return;
    Ground* ground = currentBackground ? currentBackground->CachedGround() : nullptr;
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    if (!ground || !effects) return;
    effects->PlaySystemOnce("FxPenguinCollision", CurrentFlyingCharacterPosition(), engine::Quaternion::identity(),
                            ground->transform(), TransformMode::World);
}

// If the level is already waiting for the jump, the state setter returns early and its entry
// actions are not repeated; the ability flag and the collision chain are reset either way.
void Level::StartLevel() {
    isAbilityUsed = false;
    SetCurrentLevelState(LevelState::WaitingJump);
    countCollisionsBetweenCollisionWithGround = 0;
}

// Sends an idle player back to the menu. It acts only while the jump is awaited and after the
// upgrade tutorial is finished; without a tutorial manager it stays on the run screen. Reaching
// the minimum time exactly is enough.
void Level::CheckAutomaticMenu() {
    if (currentLevelState != LevelState::WaitingJump) return;
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!tutorials || !tutorials->IsUpgradeTutorialFinished()) return;
    if (currentTimeForAutomaticShowingMenuScreen < minTimeForAutomaticShowingMenuScreen) return;
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist()) {
        screens->HideCurrentAndShow(GUIScreenType::Menu, nullptr, false, true, false);
    }
    SetCurrentLevelState(LevelState::MainMenu);
}

// One button drives the whole run, and the state decides what a press means: jump, swing, or fart
// and ability in flight. The check at the top guarantees both characters, which the cases below
// use without testing them. In other states the press does nothing.
void Level::PressMainButton() {
    if (!IsGameStartAvailable()) return;
    switch (currentLevelState) {
        case LevelState::WaitingJump: {
            currentBeatingCharacter->BeatStart();
            const engine::Vector3 local = currentFlyingCharacter->transform()->localPosition();
            // Only the penguin's local x is passed on; height and depth are given as zero. The
            // state moves on after both characters have started, so the next press is the swing.
            currentFlyingCharacter->Jump({local.x, 0.0f, 0.0f});
            SetCurrentLevelState(LevelState::WaitingKick);
            break;
        }
        case LevelState::WaitingKick: {
            // A press in the hit tutorial's freeze is the tutorial's: it forces the swing.
            const TutorialManager* tutorials = TutorialManager::InstanceIfExist();
            if (IsHitTutorialActive() && tutorials && tutorials->IsHitTutorialFreezeActive()) break;
            // ForceBeat may already have swung in this frame from the same press. Skipping it here
            // keeps one press from swinging twice.
            if (forcedBeatFrame == engine::Time::frameCount()) break;
            currentBeatingCharacter->Beat(currentFlyingCharacter->CalculateYPositionInMomentOfFallingDown(0.1f));
            break;
        }
        case LevelState::Flying:
            // A fart goes before the ability, so a press that can do both only farts and the
            // ability waits for a later press. Without a tutorial manager the ability cannot
            // start.
            if (currentFlyingCharacter->IsFartAvailable()) {
                currentFlyingCharacter->Fart();
            } else if (TutorialManager* tutorials = TutorialManager::InstanceIfExist();
                       tutorials && tutorials->IsAbilityAvailable()) {
                currentFlyingCharacter->StartAbility();
                OnAbilityStartActive().Invoke();
            }
            break;
        default:
            break;
    }
}

void Level::GameScreen_OnMainButtonClicked() { PressMainButton(); }

void Level::GameScreen_OnMainButtonReleased() {
    // Letting go of the button ends a held ability, but only once the run has covered some
    // distance. A release after the jump or swing press, with the distance still zero, is ignored.
    if (distance > 0.0f && currentFlyingCharacter) currentFlyingCharacter->StopCommonAbility();
}

void Level::GameManager_OnGameStart() {
    // The menu's play tap is the first press, except under the hit tutorial.
    if (!IsHitTutorialActive()) PressMainButton();
}

// The hit tutorial's own way to swing, since PressMainButton ignores presses during its freeze.
// Outside that tutorial, or before the penguin has jumped, it does nothing.
void Level::ForceBeat() {
    if (!IsHitTutorialActive() || currentLevelState != LevelState::WaitingKick) return;
    if (currentFlyingCharacter && currentBeatingCharacter) {
        // The frame is noted before the swing, so a button press handled later in this frame can
        // recognise that the swing was already made.
        forcedBeatFrame = engine::Time::frameCount();
        currentBeatingCharacter->Beat(currentFlyingCharacter->CalculateYPositionInMomentOfFallingDown(0.1f));
    }
}

// Turns the swing into a flight in three steps: work out whether the bear hit and how hard, let
// the penguin accept the kick, then enter Flying. A miss ends at the first step and leaves the
// state as it was.
void Level::BeatingCharacter_OnBeat() {
    if (!currentFlyingCharacter || !currentBeatingCharacter) return;
    engine::Vector2 velocity;
    // The velocity is filled in by this call and is used only when the call reports a hit.
    if (!currentBeatingCharacter->CalculateBeatVelocity(CurrentFlyingCharacterPosition(), velocity)) {
        kickType = BitKickType::MISS;
        return;
    }
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    // The rumblehorn tutorial swaps in a fixed velocity, so its flight starts the same way however
    // the swing was timed. The swap comes after the hit test: the player still has to hit.
    if (tutorials && tutorials->isRumblehornAbilityTutorialActive) {
        velocity = {RUMBLEHORN_TUTORIAL_BEAT_FORCE_X, RUMBLEHORN_TUTORIAL_BEAT_FORCE_Y};
    }
    // The penguin can refuse the kick. Then no game is counted and the state stays, while the
    // music below changes on the hit alone.
    if (currentFlyingCharacter->TryKick(velocity, currentBeatingCharacter->isIdealKick)) {
        if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
            statistics->SetCountGamesPlayedPerSession(statistics->CountGamesPlayedPerSession() + 1);
        }
        SetCurrentLevelState(LevelState::Flying);
        // The state is set first, so listeners find the level already flying. The velocity is read
        // back from the penguin, which holds the value it really took from the kick.
        OnFlyingStart().Invoke(currentFlyingCharacter->flyingVelocity);
    }
    if (AudioManager* audio = AudioManager::InstanceIfExist()) {
        audio->PlayAudioWithKey("main_theme");
        audio->StopAudioWithKey("main_menu_theme");
    }
}

// Counts collisions in a chain: Add lengthens it, Reset ends it, and any other reaction leaves it
// alone. Listeners hear of every collision with the current length, so Add, Add, Reset sends 1, 2,
// 0.
void Level::FlyingCharacter_OnCollide(CollidableType, CollisionReactionType reaction) {
    if (reaction == CollisionReactionType::Reset) {
        countCollisionsBetweenCollisionWithGround = 0;
    } else if (reaction == CollisionReactionType::Add) {
        ++countCollisionsBetweenCollisionWithGround;
        if (MissionsManager* missions = MissionsManager::InstanceIfExist()) {
            // ComboGod is given the length itself, while Combinator gains one point at the moment
            // the chain reaches two. A chain of five therefore reports 1 to 5 to the first and
            // adds a single point to the second.
            missions->SetMissionProgress(MissionType::ComboGod, countCollisionsBetweenCollisionWithGround);
            if (countCollisionsBetweenCollisionWithGround == kMinCombo) {
                missions->AddMissionProgress(MissionType::Combinator, 1.0f);
            }
        }
    }
    OnCollisionWithObstacle().Invoke(countCollisionsBetweenCollisionWithGround, CurrentFlyingCharacterPosition());
}

// Only the flight shows a banner. Without this check, ending a pause in another state would bring
// up a banner that the state had hidden.
void Level::GameManager_OnGamePause(bool isPaused) {
    if (currentLevelState != LevelState::Flying) return;
    if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance()) {
        if (isPaused) {
            ads->HideBanner();
        } else {
            ads->ShowBanner();
        }
    }
}

void Level::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan) {
    // Only leaving the game asks for the popup; coming back does nothing here, and the other two
    // arguments are not used.
    if (isEnteredBackground) TryShowPausePopup();
}

// The popup needs a running flight and a minimum number of matches, so newer players are not shown
// it. The test for one already open keeps a second suspension from stacking another.
void Level::TryShowPausePopup() {
    if (currentLevelState != LevelState::Flying) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics || statistics->MatchesCount() < minPausePopupMatches) return;
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups || popups->IsPopupActive(GUIPopupType::Pause)) return;
    popups->ShowPopup(GUIPopupType::Pause, nullptr, false, true, false);
}

// The order of a frame matters. The penguin moves first, the camera then follows its new position
// and returns its own move, and everything that scrolls is shifted by that move. A paused game or
// a missing penguin stops the whole update.
void Level::UpdateLevel(float deltaTime) {
    if (GameManager* shell = GameManager::InstanceIfExist(); shell && shell->IsGamePaused()) return;
    if (!currentFlyingCharacter) return;

    // The idle time grows in every state. That is harmless because CheckAutomaticMenu looks at it
    // only while the jump is awaited, and entering that state sets it to zero.
    currentTimeForAutomaticShowingMenuScreen += deltaTime;
    CheckAutomaticMenu();

    // The screen's edges are measured before the camera moves, so they are those of the view the
    // last frame left. Only their x is used.
    const float cameraLeftX = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
    const float cameraRightX =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0.0f, 0.0f}).x;

    currentFlyingCharacter->UpdateFlyingCharacter(deltaTime);
    const engine::Vector3 position = CurrentFlyingCharacterPosition();
    const float x = position.x;
    const engine::Vector2 velocity = currentFlyingCharacter->flyingVelocity;

    CameraController* camera = CameraController::InstanceIfExist();
    // Without a camera the move is zero, so everything that scrolls with it stands still.
    const engine::Vector3 move =
        camera ? camera->UpdateCameraController(deltaTime, position, {velocity.x, velocity.y, 0.0f})
               : engine::Vector3{};
    const engine::Vector2 move2{move.x, move.y};

    if (currentBeatingCharacter) {
        // The bear is shifted by the camera's move times the background's decal speed: a move of
        // -4 at speed 0.5 shifts it by -2. Without a background it gets no shift.
        const float decalsSpeedX = currentBackground ? currentBackground->DecalsSpeed().x : 0.0f;
        currentBeatingCharacter->UpdateBeatingCharacter(deltaTime, move * decalsSpeedX, cameraRightX,
                                                        currentLevelState == LevelState::Flying);
    }

    if (currentLevelState == LevelState::Flying) {
        if (BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist()) {
            backgrounds->UpdateBackgroundManager(deltaTime, move2);
        }
        // The penguin flies towards negative x, so progress gives a negative step that is
        // subtracted below. From x -10 to -14 with multiplier 1.5 the step is -6, and both the
        // distance and the Marathon mission gain 6.
        const float d = (x - previousCurrentFlyingCharacterXPosition) * currentScoreMultiplier;
        if (MissionsManager* missions = MissionsManager::InstanceIfExist()) {
            missions->AddMissionProgress(MissionType::Marathon, -d);
        }
        SetDistance(distance - d);
        // These calls compare against the distance just set. Placing comes before the check, so a
        // line created in this frame can also be reached in it.
        PlaceDeadFlyingCharactersInReach();
        PlaceLeagueLinesInReach();
        CheckLevelLinesReached();
    }

    // Kept up to date in every state, not only in flight, so the first flying frame counts just
    // its own step and not the way covered before it.
    previousCurrentFlyingCharacterXPosition = x;
    if (currentLevelState == LevelState::WhackAMole) UpdateWhackAMole(deltaTime);

    ObstacleManager* obstacles = ObstacleManager::InstanceIfExist();
    // The state is read again here because calls earlier in the frame, such as the automatic menu,
    // can change it. After the finish the scenery stands still, apart from the case in the second
    // branch.
    if (currentLevelState != LevelState::Finish) {
        if (obstacles) obstacles->UpdateObstacleManager(deltaTime, move.x, this, velocity, cameraLeftX);
        if (parallaxObjects) parallaxObjects->UpdateParallaxObjects(deltaTime, move2);
        UpdateDeadFlyingCharacters(move, cameraLeftX, cameraRightX);
        UpdateLevelLines(move2);
    } else if (currentFlyingCharacter->IsEatenByPiranhas() && obstacles) {
        // The ice hole whose piranhas ate the penguin finishes its work.
        obstacles->UpdateObstacleManager(deltaTime, move.x, this, velocity, cameraLeftX);
    }
}

// Builds a run from nothing; RestartLevel calls it after clearing the old one. Later steps use the
// results of earlier ones: the start background gives the characters their places, and the markers
// at the end need the multiplier, the penguin's start x and the course background's speed.
void Level::InitLevel() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    auto* velocityUpgrade =
        upgrades ? dynamic_cast<UpgradeVelocityIncreasing*>(upgrades->GetUpgradeInfo(UpgradeType::VelocityIncreasing))
                 : nullptr;
    // Marker positions are divided by this multiplier, so the fallback without an upgrade is 1 and
    // not 0.
    currentScoreMultiplier =
        velocityUpgrade ? velocityUpgrade->CurrentVelocityIncreasingValue().distanceMultiplier : 1.0f;
    isAbilityUsed = false;
    hasFlown = false;
    kickType = BitKickType::NONE;
    currentTimeForAutomaticShowingMenuScreen = 0.0f;

    LoadDeadFlyingCharacters();

    ContentManager* content = ContentManager::InstanceIfExist();
    // Done before the content manager is asked for the penguin and the bear below.
    if (content) content->InitializeTemplates();

    // The parallax objects survive a restart, because RestartLevel does not destroy them. They are
    // made when none exist yet.
    if (!parallaxObjects && !parallaxObjectsTemplate.empty()) {
        if (engine::GameObject* made = engine::Instantiate(std::string_view(parallaxObjectsTemplate), transform())) {
            parallaxObjects = made->GetComponent<ParallaxObjects>();
        }
    }

    CameraController* camera = CameraController::InstanceIfExist();
    const float frameTime = engine::Time::deltaTime();
    // Runs the camera once at the origin before any background exists. It runs again further down,
    // when the penguin's place is known.
    if (camera) camera->UpdateCameraController(frameTime, {}, {});

    BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist();
    Background* start =
        backgrounds ? backgrounds->CreateBackground(BackgroundType::StartLocation, transform(), false, true) : nullptr;
    // The cast gives null both when no background was made and when it is of another type. In
    // either case no characters are created, and UpdateLevel and the button do nothing for this
    // run.
    startBackground = dynamic_cast<StartBackground*>(start);
    if (startBackground && content) {
        currentFlyingCharacter = content->CreateFlyingCharacter();
        if (currentFlyingCharacter) {
            engine::Transform* penguin = currentFlyingCharacter->transform();
            penguin->SetParent(transform());
            // Local scale is measured against the parent, so it is set after the penguin is
            // attached to the level.
            penguin->SetLocalScale({1.0f, 1.0f, 1.0f});
            if (engine::Transform* point = startBackground->GetCurrentElementTransform(ElementType::FlyingCharacter)) {
                // The start point is in world coordinates. The penguin is moved there before it is
                // initialised, so it starts out from its real place.
                penguin->SetPosition(point->position());
            }
            currentFlyingCharacter->InitFlyingCharacter(false);
        }
        currentBeatingCharacter = content->CreateBeatingCharacter();
        if (currentBeatingCharacter) {
            engine::Transform* bear = currentBeatingCharacter->transform();
            bear->SetParent(transform());
            bear->SetLocalScale({1.0f, 1.0f, 1.0f});
            if (engine::Transform* point = startBackground->GetCurrentElementTransform(ElementType::BeatingCharacter)) {
                bear->SetPosition(point->position());
            }
            currentBeatingCharacter->InitCharacter();
            // Read after the bear is placed and initialised, so the position belongs to its final
            // spot.
            tutorialPosition = currentBeatingCharacter->TutorialPosition();
        }
        // Taken once the penguin stands at its start point. Markers are shifted by this x, and
        // using it as the previous x too makes the first measured step start from there.
        initialCurrentFlyingChatacterXPosition = CurrentFlyingCharacterPosition().x;
        previousCurrentFlyingCharacterXPosition = initialCurrentFlyingChatacterXPosition;
    } else {
        CustomDebug::LogWarning("Background with type StartLocation not found");
    }

    if (backgrounds) {
        // This is the location the run passes through, separate from the start background above.
        // Its decal speed is stored for the dead penguins and the markers, so it has to exist
        // before PlaceLevelLines.
        currentBackground =
            backgrounds->CreateBackground(backgrounds->InitialBackgroundType(), transform(), true, false);
        relativeDeadCharactersSpeed = currentBackground ? currentBackground->DecalsSpeed() : engine::Vector2{};
    }
    if (camera) camera->UpdateCameraController(frameTime, CurrentFlyingCharacterPosition(), {});

    currentDeadCharactersCount = deadFlyingCharactersCount;
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist()) obstacles->InitObstacles();
    PlaceLevelLines();

    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    // The run normally opens on the menu. While the rumblehorn tutorial is unfinished it goes
    // straight to waiting for the jump; without a tutorial manager it opens on the menu.
    SetCurrentLevelState(tutorials && !tutorials->IsRumblehornAbilityTutorialFinished() ? LevelState::WaitingJump
                                                                                        : LevelState::MainMenu);
}
