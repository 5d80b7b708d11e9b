/*
 * Feeds the tutorial manager the events the game raises (pre-load, level states, kick button,
 * level-ups, character states) and checks which tutorial is active, what gets stored, which
 * analytics leave and how time slows. The first fixture raises the static events by hand, while
 * the derived one starts the game shell and lets a Level report its states. Finished flags live in
 * CustomPrefs and the active flags are worked out from them, so a test that changes the store must
 * raise the pre-load or recalculate before the manager follows. Waits are counted in frames, about
 * sixty to a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "screens/GameScreen.h"
#include "screens/TutorialPopupAnimationInfo.h"
#include "support/EngineTest.h"

using namespace engine;
using T = TutorialManager;

namespace {

class TutorialManagerTest : public testsupport::EngineTest {
protected:
    // The base set-up runs first because it prepares the engine in which these objects are
    // created. The counter is subscribed before a test can finish a tutorial, so it sees the first
    // raise of the event as well as an unwanted second one.
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetDebugBuild(false);  // analytics only leave release builds
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        tutorials = GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        TutorialManager::OnUpgradeTutorialFinished() += Action<>([this] { ++upgradeFinishedRaised; });
    }

    // Stored flags, in the order hit, amazing hit, ability, upgrade.
    static void Store(bool hit, bool amazing, bool ability, bool upgrade) {
        // Only the preferences change here. The manager keeps its current active flags until the
        // next pre-load or a call to RecalculateActiveTutorials.
        CustomPrefs::SetBool(T::HitTutorialFinishedKey, hit);
        CustomPrefs::SetBool(T::AmazingHitTutorialFinishedKey, amazing);
        CustomPrefs::SetBool(T::RumblehornAbilityTutorialFinishedKey, ability);
        CustomPrefs::SetBool(T::UpgradeTutorialFinishedKey, upgrade);
    }

    // The active flags as "hit amazing ability upgrade", 1 for active.
    std::string Active() const {
        std::string s;
        // The order of this list fixes the digit positions the tests compare with. More than one
        // digit can be set: "1100" means that the hit and the amazing hit tutorial are active
        // together.
        for (bool b : {tutorials->IsHitTutorialActive(), tutorials->IsAmazingHitTutorialActive(),
                       tutorials->IsRumblehornAbilityTutorialActive(), tutorials->IsUpgradeTutorialActive()})
            s += b ? '1' : '0';
        return s;
    }

    // Raises the static event directly with a zero position, so subscribers hear a state change
    // although no Level object exists.
    static void LevelEnters(LevelState state) { Level::OnLevelStateChanged().Invoke(state, Vector3{}); }

    static std::vector<std::string> TutorialEvents() {
        std::vector<std::string> names;
        // With a start position of 0, rfind can match only at the beginning of the name, which
        // makes this a prefix test. The recorded order is kept, so callers can compare sequences
        // as well as contents.
        for (const auto& e : Analytics::RecordedEvents())
            if (e.name.rfind("tutorial_", 0) == 0) names.push_back(e.name);
        return names;
    }

    StatisticsManager* statistics = nullptr;
    TutorialManager* tutorials = nullptr;
    int upgradeFinishedRaised = 0;
};

TEST_F(TutorialManagerTest, StoredKeysAreTheGamesOwn) {
    // Progress is saved under these strings. If one changed, the flag already stored under the old
    // key would no longer be found and that tutorial would count as unfinished again.
    const std::pair<const char*, const char*> keys[] = {
        {T::HitTutorialFinishedKey, "is_hit_tutorial_finished"},
        {T::AmazingHitTutorialFinishedKey, "is_amazing_hit_tutorial_finished"},
        {T::RumblehornAbilityTutorialFinishedKey, "is_rumblehorn_ability_tutorial_finished"},
        {T::UpgradeTutorialFinishedKey, "is_upgrade_tutorial_finished"},
        {T::TutorialOneEventSentKey, "is_tutorial_one_event_sent"},
        {T::ObstacleTutorialKey(TutorialType::Elk), "is_elk_tutorial_finished"},
        {T::ObstacleTutorialKey(TutorialType::Mushroom), "is_mushroom_tutorial_finished"},
        {T::ObstacleTutorialKey(TutorialType::KillerWhale), "is_swimming_killer_whale_tutorial_finished"},
        {T::ObstacleTutorialKey(TutorialType::Snowman), "is_ice_hill_tutorial_finished"},
        {T::ObstacleTutorialKey(TutorialType::Archer), "is_ice_archer_tutorial_finished"},
        {T::ObstacleTutorialKey(TutorialType::WalrusSeal), "is_walrus_and_seal_tutorial_finished"},
    };
    for (const auto& [key, expected] : keys) EXPECT_STREQ(key, expected);
    // A type without a tutorial of its own has no key, and neither does a number cast to the enum
    // that matches none of the keyed types. Both give null, so the result needs a check before it
    // is used as a key.
    EXPECT_EQ(T::ObstacleTutorialKey(TutorialType::None), nullptr);
    EXPECT_EQ(T::ObstacleTutorialKey(static_cast<TutorialType>(7)), nullptr);
}

TEST_F(TutorialManagerTest, TheFirstUnfinishedTutorialBecomesActiveAtPreLoad) {
    // Set apart from the 0.1 the other rows expect, so the time scale column shows which
    // tutorial's info was picked.
    tutorials->amazingHitTutorialInfo.timeScale = 0.3f;
    struct Case {
        bool hit, amazing, ability, upgrade;
        const char* active;
        bool abilityAvailable;
        bool upgradesAvailable;
        float timeScale;
    };
    // While the amazing hit is pending the hit flag stays on too, but the current info is already
    // the amazing hit's, hence 0.3. The last row shows that the ability needs more than its stored
    // flag: it is unavailable while the hit tutorial is active, whereas upgrades stay available.
    const Case cases[] = {
        {false, false, false, false, "1000", false, false, 0.1f},  // a fresh install
        {true, false, false, false, "1100", false, false, 0.3f},
        {true, true, false, false, "0010", false, false, 0.1f},
        {true, true, true, false, "0001", true, false, 0.1f},
        {true, true, true, true, "0000", true, true, 0.1f},
        {false, true, true, true, "1000", false, true, 0.1f},  // the order decides, not the later flags
    };
    // One manager serves all the rows, so each pre-load has to rebuild the four flags from the
    // store and leave nothing over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit << c.amazing << c.ability << c.upgrade);
        Store(c.hit, c.amazing, c.ability, c.upgrade);
        GameManager::OnGamePreLoad().Invoke();
        EXPECT_EQ(Active(), c.active);
        // The expected text is wrapped in a std::string because comparing two char pointers would
        // compare addresses, not characters.
        EXPECT_EQ(tutorials->IsAnyTutorialActive(), std::string(c.active) != "0000");
        EXPECT_EQ(tutorials->IsAbilityAvailable(), c.abilityAvailable);
        EXPECT_EQ(tutorials->IsUpgradesAvailable(), c.upgradesAvailable);
        EXPECT_FLOAT_EQ(tutorials->CurrentHitTutorialInfo().timeScale, c.timeScale);
    }
}

TEST_F(TutorialManagerTest, AFreshInstallWalksThroughAllFourTutorials) {
    GameManager::OnGamePreLoad().Invoke();
    EXPECT_EQ(Active(), "1000");
    // One finish does two things: it stores the active tutorial as finished and chooses the next,
    // with no new pre-load in between.
    LevelEnters(LevelState::Finish);
    EXPECT_TRUE(tutorials->IsHitTutorialFinished());
    EXPECT_EQ(Active(), "1100");
    LevelEnters(LevelState::Finish);
    EXPECT_TRUE(tutorials->IsAmazingHitTutorialFinished());
    EXPECT_EQ(Active(), "0010");

    // A run without a mini help does not end the ability tutorial.
    LevelEnters(LevelState::Flying);
    LevelEnters(LevelState::Finish);
    EXPECT_EQ(Active(), "0010");
    EXPECT_FALSE(tutorials->IsAbilityAvailable());

    // The mini help lends the ability for its duration: it is available here although its tutorial
    // is still unfinished.
    tutorials->StartRumblehornAbilityMiniHelp();
    EXPECT_TRUE(tutorials->IsAbilityAvailable());
    // With true the stop only leaves a mark that a mini help took place. The tutorial ends at the
    // next level finish, unlike the run above, which had no mini help and changed nothing.
    tutorials->StopRumblehornAbilityMiniHelp(true);  // not the last tutorial obstacle
    EXPECT_FALSE(tutorials->IsRumblehornAbilityTutorialFinished());
    LevelEnters(LevelState::Finish);  // a mini help was stopped in this run
    EXPECT_TRUE(tutorials->IsRumblehornAbilityTutorialFinished());
    EXPECT_EQ(Active(), "0001");

    LevelEnters(LevelState::MainMenu);
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::BeatForce);
    EXPECT_TRUE(tutorials->IsUpgradeTutorialFinished());
    EXPECT_EQ(upgradeFinishedRaised, 1);
    EXPECT_EQ(Active(), "0000");
    // The upgrade tutorial is already finished, so a further level-up must not raise the event
    // again and the counter stays at 1.
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::BeatForce);
    EXPECT_EQ(upgradeFinishedRaised, 1);

    // The event numbers do not map one to one onto the four tutorials. Ending the ability tutorial
    // sends tutorial_1_finish, as the next test shows on its own.
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial_1_start", "tutorial_1_finish", "tutorial_2_start",
                                                          "tutorial_2_finish"}));
}

TEST_F(TutorialManagerTest, TheAbilityTutorialFinishSendsItsEventOnce) {
    Store(true, true, false, false);
    GameManager::OnGamePreLoad().Invoke();
    tutorials->StartRumblehornAbilityMiniHelp();
    // False ends the tutorial on the spot, without waiting for the level finish.
    tutorials->StopRumblehornAbilityMiniHelp(false);  // the last tutorial obstacle
    EXPECT_TRUE(tutorials->IsRumblehornAbilityTutorialFinished());
    // Finishing is asked for again through the setter, and the level finish gives a third
    // occasion. The whole list is compared, so a repeated event or an early tutorial_2_start would
    // fail the test.
    tutorials->SetIsRumblehornAbilityTutorialFinished(true);
    LevelEnters(LevelState::Finish);
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"tutorial_1_finish"});
}

TEST_F(TutorialManagerTest, TheAbilityFreezeHoldsTheGameUntilThePenguinMovesOn) {
    GameObject* cameraObject = GameObject::Create("Camera");
    // The object stays inactive until mainCamera is assigned, so the controller does not become
    // active without its camera.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<CameraController>();
    camera->mainCamera = cameraObject->AddComponent<engine::Camera2D>();
    cameraObject->SetActive(true);
    Store(true, true, false, false);
    GameManager::OnGamePreLoad().Invoke();
    struct Case {
        FlyingCharacterState state;
        bool stillFrozen;
    };
    // States in which the penguin has moved on from flight end the freeze; the two flying states
    // keep it.
    const Case cases[] = {
        {FlyingCharacterState::Swimming, false},     {FlyingCharacterState::Rolling, false},
        {FlyingCharacterState::DeathSliding, false}, {FlyingCharacterState::Flying, true},
        {FlyingCharacterState::AbilityFlying, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.state));
        tutorials->StartRumblehornAbilityMiniHelp();
        EXPECT_TRUE(tutorials->IsAbilityTutorialFreezeActive());
        EXPECT_FALSE(camera->isFlyingZoomingAvailable);
        // The character is null, so the handler has to decide from the state alone.
        FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(nullptr, c.state);
        EXPECT_EQ(tutorials->IsAbilityTutorialFreezeActive(), c.stillFrozen);
        // Zooming mirrors the freeze: blocked while it holds and given back as soon as it ends.
        EXPECT_EQ(camera->isFlyingZoomingAvailable, !c.stillFrozen);
        // The two flying rows leave the freeze on. Clearing it here lets the next row prove that
        // starting the mini help sets it again.
        tutorials->SetIsAbilityTutorialFreezeActive(false);
    }
}

TEST_F(TutorialManagerTest, TheHitFreezeBeginsASecondIntoTheWaitForTheKick) {
    GameManager::OnGamePreLoad().Invoke();
    LevelEnters(LevelState::WaitingKick);
    // Fifty frames are about 0.83 s, short of the one-second delay; the twenty after them bring
    // the wait to about 1.17 s.
    engine->RunFrames(50);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
    engine->RunFrames(20);
    EXPECT_TRUE(tutorials->IsHitTutorialFreezeActive());
    EXPECT_TRUE(tutorials->IsAnyTutorialActive());
    // The finish lifts the freeze even though no kick was made.
    LevelEnters(LevelState::Finish);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());

    // With every tutorial done the wait brings no freeze.
    Store(true, true, true, true);
    GameManager::OnGamePreLoad().Invoke();
    LevelEnters(LevelState::WaitingKick);
    // Ninety frames are about 1.5 s, well past the moment at which the freeze would have begun.
    engine->RunFrames(90);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
}

// The hit tutorial's slow motion with a started shell (it runs the ramps) and a
// level that reports its own states.
class HitFreezeTest : public TutorialManagerTest {
protected:
    // The base set-up must come first: the tutorial manager has to be listening when
    // StartApplication raises the pre-load, or no tutorial would be chosen. A failed ASSERT in
    // SetUp makes gtest skip the test body, so the tests can rely on the hit tutorial being
    // active.
    void SetUp() override {
        TutorialManagerTest::SetUp();
        shell = GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = GameObject::Create("Level")->AddComponent<Level>();
        levels->currentLevel = level;
        shell->StartApplication();  // raises the pre-load: the hit tutorial is chosen
        engine->RunFrames(2);
        ASSERT_TRUE(tutorials->IsHitTutorialActive());
    }

    // The time scale after each of the frames.
    std::vector<float> ScalesOver(int frames) {
        // The scale is read after each single frame, so element 0 belongs to the first frame after
        // the call, not to the moment of the call.
        std::vector<float> scales;
        for (int i = 0; i < frames; ++i) {
            engine->RunFrames(1);
            scales.push_back(Time::timeScale());
        }
        return scales;
    }

    GameManager* shell = nullptr;
    Level* level = nullptr;
};

TEST_F(HitFreezeTest, AKickBeforeTheDelayFliesAtFullSpeedToTheFinish) {
    level->SetCurrentLevelState(LevelState::WaitingKick);
    engine->RunFrames(27);  // about 0.46 s
    // The swing's hit frame comes well after the delay would have run out.
    GameScreen::OnMainButtonClicked().Invoke();
    // Together with the 27 frames before the press this makes 87, about 1.45 s. A delay that was
    // still pending would have frozen the game by now.
    engine->RunFrames(60);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
    level->SetCurrentLevelState(LevelState::Flying);
    // Compared exactly rather than nearly, since the scale must not have been touched in any of
    // these two seconds.
    for (float scale : ScalesOver(120)) ASSERT_EQ(scale, 1.0f);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
    level->SetCurrentLevelState(LevelState::Finish);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitFreezeTest, TheFreezeRampsDownAndAPressRampsItBackUp) {
    level->SetCurrentLevelState(LevelState::WaitingKick);
    int frames = 0;
    // The limit of 120 frames, about twice the expected wait, keeps the loop from running forever
    // if the freeze does not come; the check below then fails instead.
    while (!tutorials->IsHitTutorialFreezeActive() && frames < 120) {
        engine->RunFrames(1);
        ++frames;
    }
    // One second of the wait, give or take the frame the scheduler takes the task on.
    EXPECT_NEAR(frames, 61, 1);
    // 1 to 0.1 over 0.1 s of real time, six frames, the first in the frame
    // the freeze begins.
    std::vector<float> down{Time::timeScale()};
    for (float scale : ScalesOver(6)) down.push_back(scale);
    // Each frame takes off 0.9 / 6 = 0.15. Entry 0 is 0.85, entry 5 reaches 0.1, and entry 6 would
    // be -0.05 without the lower bound, so it checks that the scale stays at the floor.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(down[i], std::max(0.1f, 1.0f - 0.15f * (i + 1)), 1e-3f) << i;

    // The press clears the freeze flag at once, while the time scale still needs its ramp to
    // return to 1.
    GameScreen::OnMainButtonClicked().Invoke();
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
    // Back over 0.2 s: twelve frames.
    std::vector<float> up = ScalesOver(13);
    // A step is 0.9 / 12 = 0.075. After six frames the scale is about 0.55, after eleven about
    // 0.925 and so still below 1, and the thirteenth entry leaves one frame to spare.
    EXPECT_NEAR(up[5], 0.1f + 0.9f * 6.0f / 12.0f, 0.05f);
    EXPECT_LT(up[10], 1.0f);
    EXPECT_NEAR(up.back(), 1.0f, 1e-4f);
}

TEST_F(HitFreezeTest, AfterAMissTheFreezeEndsAtOnce) {
    level->SetCurrentLevelState(LevelState::WaitingKick);
    // About 61 frames for the delay and six for the ramp, so the scale has settled at its floor
    // before the press.
    engine->RunFrames(70);
    ASSERT_NEAR(Time::timeScale(), 0.1f, 1e-4f);
    // The miss has to be reported before the press, as it makes the release skip the 0.2 s ramp.
    // No frame runs between the press and the check, so the scale must be restored inside the
    // call.
    StatisticsManager::OnMissCountChanged().Invoke(1);
    GameScreen::OnMainButtonClicked().Invoke();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HitFreezeTest, ARunThatLeftTheWaitBeforeTheDelayIsNeverFrozenLater) {
    // Left through the finish (no kick at all) and through a new wait: only
    // the newest wait's delay counts.
    level->SetCurrentLevelState(LevelState::WaitingKick);
    engine->RunFrames(30);
    level->SetCurrentLevelState(LevelState::Finish);
    // The finish chose the next tutorial: keep the hit tutorial active.
    Store(false, false, false, false);
    // Chooses again from the store without a new pre-load. With the flags just cleared, the hit
    // tutorial comes back and a freeze is possible at all.
    tutorials->RecalculateActiveTutorials();
    level->SetCurrentLevelState(LevelState::WaitingJump);
    // Thirty and forty frames make 70 since the first wait began, so its delay would have run out
    // here if leaving the wait had not made it void.
    engine->RunFrames(40);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
    level->SetCurrentLevelState(LevelState::WaitingKick);
    engine->RunFrames(50);
    EXPECT_FALSE(tutorials->IsHitTutorialFreezeActive());
    // The new wait now totals 62 frames, just past its own second. Fifty were too few, so time
    // spent in the earlier wait is not credited to it.
    engine->RunFrames(12);
    EXPECT_TRUE(tutorials->IsHitTutorialFreezeActive());
}

TEST_F(TutorialManagerTest, AnObstacleTutorialIsOfferedUntilItsAnimationHasPlayedOnce) {
    Debug::SetDebugBuild(true);  // the popup manager's errors are logged
    for (TutorialType type : {TutorialType::Elk, TutorialType::WalrusSeal}) {
        SCOPED_TRACE(EnumToString(type));
        EXPECT_TRUE(tutorials->IsTutorialAniamtionAvailable(type));
        // The requested type is recorded as current even though no popup can be shown here.
        tutorials->ShowAnimationPopupByType(type);
        EXPECT_EQ(tutorials->CurrentTutorialType(), type);
        // The popup manager has no templates here: the request shows as its error.
        EXPECT_TRUE(log->Contains(LogType::Error, "There is no popup prefab with type Tutorial"));
        // Emptied so that the second round has to find its own error and not the one from the
        // first.
        log->Clear();
        TutorialPopupAnimationInfo::OnAnimationCycleEnded().Invoke(type);
        EXPECT_FALSE(tutorials->IsTutorialAniamtionAvailable(type));
    }
    EXPECT_TRUE(tutorials->IsTutorialAniamtionAvailable(TutorialType::Mushroom));
    // None has no storage key, so the end of its animation records nothing and it stays available.
    // Asking for its popup is ignored as well, which leaves the last type of the loop as the
    // current one.
    TutorialPopupAnimationInfo::OnAnimationCycleEnded().Invoke(TutorialType::None);
    EXPECT_TRUE(tutorials->IsTutorialAniamtionAvailable(TutorialType::None));
    tutorials->ShowAnimationPopupByType(TutorialType::None);
    EXPECT_EQ(tutorials->CurrentTutorialType(), TutorialType::WalrusSeal);
}

TEST_F(TutorialManagerTest, PassingTheTutorialUnlocksUpgrades) {
    GameManager::OnGamePreLoad().Invoke();
    // A single call finishes the tutorials together, yet the upgrade event is raised just once.
    tutorials->PassTutorial();
    EXPECT_TRUE(tutorials->IsRumblehornAbilityTutorialFinished());
    EXPECT_TRUE(tutorials->IsUpgradesAvailable());
    EXPECT_EQ(upgradeFinishedRaised, 1);
    EXPECT_EQ(Active(), "0000");

    // The list decides what PassTutorial finishes. Once it is empty the call leaves the freshly
    // cleared flags alone, and upgrades stay locked.
    tutorials->passTutorial.clear();
    Store(false, false, false, false);
    tutorials->PassTutorial();
    EXPECT_FALSE(tutorials->IsUpgradesAvailable());
}

}  // namespace
