/*
 * Tests how UniversalScreen behaves during a run: its banner queue, combo number, sky dive time,
 * collision labels and mini help. The fixture builds the HUD in code with short durations, then
 * drives it by direct calls and by raising the static Level events. Seconds advances the frames on
 * which banners, labels and sounds depend. Results are read from the HUD's queue and phase, and
 * from what it changes elsewhere: coins, the camera's fade, mission progress and the label pool.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/LevelsManager.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionQuantitative.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "screens/ComboRewardControl.h"
#include "screens/UniversalScreen.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

using A = AnnouncerType;
using Phase = UniversalScreen::AnnouncerPhase;
using Modules::Legacy::Tweens::TweenScale;

// A HUD made in code over the GUI root: banners that appear in 0.1 s, hold
// 0.5 s and leave in 0.1 s, a combo number with two digit sprites, a mini
// help, and a one-second collision label from a pool.
class UniversalScreenRunTest : public screenstest::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        // The combo test asks for this sound by name, so its category has to exist first.
        AddCategory("Hud", 1.0f, "penguin_collision_positive");
        // The template file has to be on disk before the HUD's prefab reference, set further down,
        // is used.
        WriteLabelTemplate();

        engine::GameObject* go = engine::GameObject::Create("HUD");
        // The HUD is kept inactive until its banners, sprites and prefab are assigned, so that
        // activation sees the complete setup.
        go->SetActive(false);
        go->transform()->SetParent(gui->transform(), false);
        hud = go->AddComponent<UniversalScreen>();
        hud->screenType = GUIScreenType::Universal;
        // Cool is the banner the queue tests start from. NotBad lies below its priority, Perfect
        // above, and the others share it, which covers the three outcomes of a comparison. Cool
        // must stay first, as a later test clears the control of entry 0.
        for (auto [type, priority] : {std::pair{A::Cool, 5},
                                      {A::Great, 5},
                                      {A::NotBad, 1},
                                      {A::Perfect, 9},
                                      {A::Combo, 5},
                                      {A::HighScore, 5}}) {
            UniversalScreen::AnnouncerControlInfo entry;
            entry.info.type = type;
            entry.info.priority = priority;
            entry.info.initialDuration = 0.1f;
            // With 0.1 s on either side, a banner lasts about 1.2 s in all; the waits in the tests
            // are chosen around that.
            entry.info.middleDuration = 1.0f;
            entry.info.finalDuration = 0.1f;
            // Only HighScore pays and fades the camera, so coins and fades in the other tests
            // cannot come from their banners.
            entry.info.reward = type == A::HighScore ? 7 : 0;
            entry.info.isNeedCameraFade = type == A::HighScore;
            entry.control = MakeControl(go, engine::EnumToString(type).data());
            hud->announcersControlsInfos.push_back(entry);
        }
        hud->announcerNumberControlInfo.control = MakeControl(go, "ComboNumber");
        hud->announcerNumberControlInfo.info.initialDuration = 0.1f;
        hud->announcerNumberControlInfo.info.finalDuration = 0.1f;
        for (int i = 0; i < 10; ++i) hud->combosSpritesInfos.push_back({"digit_" + std::to_string(i), i});
        hud->xSpriteName = "digit_x";
        hud->announcerFirstNumberSprite = MakeSprite(go, "First");
        hud->announcerSecondNumberSprite = MakeSprite(go, "Second");
        hud->miniHelpControlInfo.control = MakeControl(go, "MiniHelp");
        hud->matchesCountBeforeMiniHelpAppear = 3;
        hud->comboRewardControlPrefab = engine::TemplateRef("Test/ComboLabel");
        go->SetActive(true);
        engine->RunFrame();
        // Drops what the setup logged, so a message found later comes from the test itself.
        log->Clear();
    }

    // Writes a pooled label that moves for one second. The tween's duration and moveDuration are
    // both 1.0 and need to stay equal to the time the label tests wait for.
    void WriteLabelTemplate() const {
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(dataDir()) / "templates" / "Test";
        fs::create_directories(dir);
        std::ofstream(dir / "ComboLabel.json")
            << R"({"$type": "Template", "name": "ComboLabel", "components": [{"type": "PoolableObject"},)"
               R"( {"type": "TweenPosition", "fields": {"duration": 1.0}},)"
               R"( {"type": "ComboRewardControl", "fields": {"moveDuration": 1.0,)"
               R"( "moveTweener": {"ref": "", "component": "TweenPosition"},)"
               R"( "tweensData": [{"tween": {"ref": "", "component": "TweenPosition"}}]}}]})";
    }

    // The control gets a single scale tween of 0.1 s, the same as the banners' initial and final
    // durations.
    static GUIControl* MakeControl(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = AddChild(parent, name);
        auto* tween = go->AddComponent<TweenScale>();
        tween->duration = 0.1f;
        auto* control = go->AddComponent<GUIControl>();
        GUIControl::TweenData data;
        data.tween = tween;
        control->tweensData.push_back(data);
        return control;
    }

    // Starts on digit_0, which none of the combo checks expects, so a sprite that was never
    // updated shows up as a failure.
    static engine::Sprite* MakeSprite(engine::GameObject* parent, const char* name) {
        auto* sprite = AddChild(parent, name)->AddComponent<engine::Sprite>();
        sprite->SetSprite(engine::SpriteCollectionData::Load("gui"), "digit_0");
        return sprite;
    }

    static CameraController* MakeCamera() {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->SetActive(false);
        auto* camera = go->AddComponent<CameraController>();
        camera->mainCamera = engine::GameObject::Find("GUICamera")->GetComponent<engine::Camera2D>();
        go->SetActive(true);
        return camera;
    }

    // Adding 0.5 rounds to the nearest frame at 60 frames a second. A product that lands just
    // under a whole number, such as 41.99999, still gives 42 frames instead of 41.
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Raises the static event by hand, so the HUD hears a state change without a level that really
    // goes through it.
    static void State(LevelState state) { Level::OnLevelStateChanged().Invoke(state, {}); }
    static void Contact(int count) { Level::OnCollisionWithObstacle().Invoke(count, {0, 0, 0}); }

    // Holds the waiting banners only; the one on screen is read through Shown.
    std::vector<A> Queue() const {
        std::vector<A> types;
        for (const auto* info : hud->AnnouncerQueue()) types.push_back(info->type);
        return types;
    }
    A Shown() const { return hud->ShownAnnouncer() ? hud->ShownAnnouncer()->type : A::None; }

    // Brings a Cool banner to the phase.
    void ShowCoolIn(Phase phase) {
        // Expects an idle HUD, since otherwise the request would be queued or dropped. The 200
        // frames are over 3 s, well beyond the 1.2 s a banner lasts, so running out of them means
        // the phase never came.
        hud->ShowInGameAnnouncer(A::Cool);
        for (int frame = 0; frame < 200 && hud->CurrentAnnouncerPhase() != phase; ++frame) engine->RunFrame();
        ASSERT_EQ(hud->CurrentAnnouncerPhase(), phase);
    }

    UniversalScreen* hud = nullptr;
};

// Requests while a banner of priority 5 shows, in each of its phases: what
// is queued, and what shows then.
TEST_F(UniversalScreenRunTest, RequestsWhileABannerShowsAreQueuedOrDroppedByPriority) {
    // A lower priority is dropped in each phase, while an equal or higher one waits. Cool itself
    // is queued only while the old Cool is leaving, as before that the request goes to the banner
    // on screen. Combo is never queued here, although its priority equals Cool's.
    const struct {
        Phase phase;
        A request;
        std::vector<A> queue;
    } cases[] = {
        {Phase::Appearing, A::NotBad, {}},
        {Phase::Holding, A::NotBad, {}},
        {Phase::Leaving, A::NotBad, {}},
        {Phase::Appearing, A::Great, {A::Great}},
        {Phase::Holding, A::Great, {A::Great}},
        {Phase::Leaving, A::Great, {A::Great}},
        {Phase::Appearing, A::Perfect, {A::Perfect}},
        {Phase::Holding, A::Perfect, {A::Perfect}},
        {Phase::Leaving, A::Perfect, {A::Perfect}},
        {Phase::Appearing, A::Cool, {}},
        {Phase::Holding, A::Cool, {}},
        {Phase::Leaving, A::Cool, {A::Cool}},
        {Phase::Appearing, A::Combo, {}},
        {Phase::Holding, A::Combo, {}},
        {Phase::Leaving, A::Combo, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.phase) << " " << engine::EnumToString(c.request));
        ShowCoolIn(c.phase);
        hud->ShowInGameAnnouncer(c.request);
        EXPECT_EQ(Queue(), c.queue);
        EXPECT_EQ(Shown(), A::Cool);
        // The queued banner follows once Cool is done; then all is idle.
        for (int frame = 0; frame < 240 && !hud->AnnouncerQueue().empty(); ++frame) engine->RunFrame();
        if (!c.queue.empty()) {
            EXPECT_EQ(Shown(), c.queue.front());
        }
        // Longer than a whole banner, so the next case starts from an idle HUD.
        Seconds(3.0f);
        EXPECT_FALSE(hud->IsAnnouncerShowing());
        EXPECT_EQ(hud->CurrentAnnouncerPhase(), Phase::Idle);
    }
}

TEST_F(UniversalScreenRunTest, TheSameTypeWhileHoldingStartsTheHoldOver) {
    ShowCoolIn(Phase::Holding);
    // The hold lasts 1 s. The request at 0.8 s moves its end from 1.0 to 1.8 s, so the banner
    // still holds at 1.6 s and has left the hold by 2.0 s.
    Seconds(0.8f);
    hud->ShowInGameAnnouncer(A::Cool);
    Seconds(0.8f);  // 1.6 s held in all, but only 0.8 since the request
    EXPECT_EQ(hud->CurrentAnnouncerPhase(), Phase::Holding);
    Seconds(0.4f);
    EXPECT_NE(hud->CurrentAnnouncerPhase(), Phase::Holding);
}

TEST_F(UniversalScreenRunTest, QueuedBannersShowInRequestOrderAndOutliveTheRun) {
    ShowCoolIn(Phase::Holding);
    hud->ShowInGameAnnouncer(A::Perfect);
    hud->ShowInGameAnnouncer(A::Great);
    EXPECT_EQ(Queue(), (std::vector<A>{A::Perfect, A::Great}));
    // Finish takes the shown Cool away at once, with no frame run, but must leave the waiting
    // banners alone.
    State(LevelState::Finish);
    EXPECT_FALSE(hud->IsAnnouncerShowing());
    EXPECT_EQ(Queue(), (std::vector<A>{A::Perfect, A::Great}));
    // The next request shows the oldest first and waits behind the rest.
    hud->ShowInGameAnnouncer(A::Cool);
    EXPECT_EQ(Shown(), A::Perfect);
    // The new request joins the end before the front is taken: Perfect, Great, Cool becomes
    // Perfect on screen and Great, Cool waiting.
    EXPECT_EQ(Queue(), (std::vector<A>{A::Great, A::Cool}));
}

TEST_F(UniversalScreenRunTest, ABannerPaysTwiceItsRewardAsItStarts) {
    statistics->SetCoins(0);
    hud->ShowInGameAnnouncer(A::HighScore);
    // The reward of 7 is paid doubled inside the call, before any frame. The second check makes
    // sure that the running banner does not pay again.
    EXPECT_EQ(statistics->Coins(), 14);
    Seconds(1.0f);
    EXPECT_EQ(statistics->Coins(), 14);
}

TEST_F(UniversalScreenRunTest, HidingUnderAFadingBannerWithdrawsTheFade) {
    CameraController* camera = MakeCamera();
    hud->ShowInGameAnnouncer(A::HighScore);
    EXPECT_TRUE(camera->IsFadeHeldBy(hud));
    // After 0.3 s the banner is past its 0.1 s appearance and holding, so Hide interrupts it in
    // mid-show. The fade has to be gone when Hide returns, since no frame runs before the check.
    Seconds(0.3f);
    hud->Hide(nullptr, true, true);
    EXPECT_FALSE(camera->IsFadeHeldBy(hud));
}

TEST_F(UniversalScreenRunTest, AFadingBannerReleasesTheFadeWhenItIsDone) {
    CameraController* camera = MakeCamera();
    hud->ShowInGameAnnouncer(A::HighScore);
    // The banner lasts 0.1 + 1.0 + 0.1 s. At 1 s it is still up and keeps the fade; at 2 s it has
    // ended and must have released it.
    Seconds(1.0f);
    EXPECT_TRUE(camera->IsFadeHeldBy(hud));
    Seconds(1.0f);
    EXPECT_FALSE(camera->IsFadeHeldBy(hud));
}

TEST_F(UniversalScreenRunTest, ARunsCleanUpDroppingAFadingBannerWithdrawsTheFade) {
    CameraController* camera = MakeCamera();
    // Either state ends the banner early, so its normal end never comes to release the fade. The
    // release has to happen while the event is handled.
    for (LevelState state : {LevelState::Finish, LevelState::MainMenu}) {
        SCOPED_TRACE(engine::EnumToString(state));
        hud->ShowInGameAnnouncer(A::HighScore);
        Seconds(0.3f);
        ASSERT_TRUE(camera->IsFadeHeldBy(hud));
        State(state);
        EXPECT_FALSE(camera->IsFadeHeldBy(hud));
        // Lets the rest of the first round run out, so that the second request starts a banner of
        // its own.
        Seconds(2.0f);
    }
}

TEST_F(UniversalScreenRunTest, ComboDigitsAndTheSoundOnEveryThirdContact) {
    State(LevelState::Flying);
    // The casts are valid because the fixture filled both fields with objects made by MakeSprite.
    auto* first = static_cast<engine::Sprite*>(hud->announcerFirstNumberSprite.get());
    auto* second = static_cast<engine::Sprite*>(hud->announcerSecondNumberSprite.get());
    const struct {
        int count;
        bool sound;
    } contacts[] = {{2, false}, {3, true}, {4, false}};
    for (const auto& c : contacts) {
        SCOPED_TRACE(c.count);
        Contact(c.count);
        engine->RunFrame();
        EXPECT_EQ(Shown(), A::Combo);
        EXPECT_EQ(first->spriteName(), "digit_" + std::to_string(c.count));
        EXPECT_FALSE(second->gameObject()->activeSelf());
        Seconds(0.3f);
        EXPECT_EQ(SoundsManager::IsPlaying("penguin_collision_positive"), c.sound);
        // Together with the 0.3 s above, contacts are 0.8 s apart. That is below the two seconds
        // after which the combo banner goes, so it stays up from one count to the next.
        Seconds(0.5f);  // the sound has ended, the streak goes on
    }
    const struct {
        int count;
        const char* first;
        const char* second;
        bool secondActive;
    } numbers[] = {{12, "digit_1", "digit_2", true}, {100, "digit_x", "digit_x", false}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.count);
        Contact(n.count);
        engine->RunFrame();
        EXPECT_EQ(first->spriteName(), n.first);
        EXPECT_EQ(second->gameObject()->activeSelf(), n.secondActive);
        if (n.secondActive) {
            EXPECT_EQ(second->spriteName(), n.second);
        }
    }
    // Two seconds without a new contact release the banner.
    Seconds(3.5f);
    EXPECT_FALSE(hud->IsAnnouncerShowing());
}

TEST_F(UniversalScreenRunTest, SkyDiverDigitsComeFromTheRoundedHundredths) {
    using L = UniversalScreen::SkyDiverDigits::Layout;
    const struct {
        float time;
        L layout;
        std::vector<int> digits;
    } cases[] = {
        {12.34f, L::Double, {1, 2, 3, 4}},
        {9.996f, L::Double, {1, 0, 0, 0}},
        {9.99f, L::Single, {9, 9, 9}},
        {0.5f, L::Single, {0, 5, 0}},
        {100.5f, L::Double, {-1, -1, -1, -1}},
        {99.999f, L::Double, {-1, -1, -1, -1}},
        {0.0f, L::None, {}},
    };
    // The time is rounded to hundredths before the layout is chosen. 9.996 becomes 1000 hundredths
    // and needs two digits before the point, while 9.99 stays at 999 and needs one. 99.999 rounds
    // up to 100.00, past what four digits can show, so each digit is -1, the same as for 100.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const auto look = UniversalScreen::SkyDiverDigitsOf(c.time, 0.0f, 10.0f, 100.0f);
        EXPECT_EQ(look.layout, c.layout);
        // Only the listed digits are compared, so the empty list for time 0 leaves the digits
        // unchecked and tests the layout alone.
        for (std::size_t i = 0; i < c.digits.size(); ++i) EXPECT_EQ(look.digits[i], c.digits[i]) << i;
    }
}

// A stretch above the screen's top reports one sky dive when its banner is
// due and, on the way down, the whole time spent up there.
TEST_F(UniversalScreenRunTest, ALandingAddsTheTimeAboveTheScreenToItsMission) {
    // Meets minMatchesForDailyMissions, set to 3 below. Both must be in place before the missions
    // object is activated, as the two missions are expected right after that.
    statistics->SetMatchesCount(3);
    engine::GameObject* missionsObject = engine::GameObject::Create("Missions");
    missionsObject->SetActive(false);
    auto* missions = missionsObject->AddComponent<MissionsManager>();
    auto* generator = AddChild(missionsObject, "Generator")->AddComponent<MissionGenerator>();
    generator->missionWeightSettingsList = {{MissionDifficultyType::Easy, 100, 1.0f}};
    // Allows both Easy missions to be current at once; with a limit of 1 one of the two would be
    // missing.
    generator->maxEasyMissionsCount = 2;
    missions->missionGenerator = generator;
    for (MissionType type : {MissionType::IBelieveICanFly, MissionType::Zephyrkin}) {
        auto* mission =
            AddChild(missionsObject, engine::EnumToString(type).data())->AddComponent<MissionQuantitative>();
        mission->missionType = type;
        mission->missionDifficultyType = MissionDifficultyType::Easy;
        mission->neededValueType = MissionValueType::FixedValue;
        mission->neededFixedValue = 100.0f;
        mission->missionRewardType = MissionRewardType::Coin;
        missions->allMissions.emplace_back(mission);
    }
    missions->minMatchesForDailyMissions = 3;
    missionsObject->SetActive(true);
    ASSERT_EQ(missions->CurrentMissions().size(), 2u);

    MakeCamera();
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
    levels->currentLevel = engine::GameObject::Create("Level")->AddComponent<Level>();
    auto* penguin = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
    levels->currentLevel->currentFlyingCharacter = penguin;
    State(LevelState::Flying);
    // With a goal of 100, the progress fraction times 100 gives back the reported value itself.
    // The -1 marks a mission that is not current, which no expected value matches.
    const auto progress = [&](MissionType type) {
        for (const auto& m : missions->CurrentMissions())
            if (m->Type() == type) return m->Progress() * 100.0f;  // of a goal of 100
        return -1.0f;
    };

    // Far above any view. No frames run from here on, so the HUD's time grows only by what is
    // passed to UpdateSkyDiver: 6.17 + 6.17 = 12.34.
    penguin->transform()->SetPosition({0, 1e6f, 0});
    hud->UpdateSkyDiver(6.17f);
    hud->UpdateSkyDiver(6.17f);
    EXPECT_FLOAT_EQ(progress(MissionType::IBelieveICanFly), 1.0f);
    // The dive is counted while the penguin is still up, but its time must wait for the way down.
    EXPECT_FLOAT_EQ(progress(MissionType::Zephyrkin), 0.0f);
    penguin->transform()->SetPosition({0, 0, 0});
    // The step that finds the penguin back below the top reports 12.34, not 12.44: its own 0.1 s
    // is not added.
    hud->UpdateSkyDiver(0.1f);
    EXPECT_NEAR(progress(MissionType::Zephyrkin), 12.34f, 1e-4f);
    EXPECT_EQ(hud->CurrentSkyDiverTime(), 0.0f);
    hud->UpdateSkyDiver(0.1f);
    EXPECT_NEAR(progress(MissionType::Zephyrkin), 12.34f, 1e-4f) << "one report a landing";
}

// Ten contacts, the run finishing while the last five labels fly: each pays
// once, each goes back to its pool once, and a late completion of a dropped
// label does not hand back that object in the next run.
TEST_F(UniversalScreenRunTest, CollisionLabelsPayOnceAndAllGoBackAfterTheRun) {
    statistics->SetCoins(0);
    State(LevelState::Flying);
    // Each contact pays its count, so one round gives 1 + 2 + 3 + 4 + 5 = 15 coins.
    for (int i = 1; i <= 5; ++i) {
        Contact(i);
        engine->RunFrame();
    }
    Seconds(1.3f);
    EXPECT_TRUE(hud->ComboRewardControls().empty());
    // A count of 0 between the rounds makes no label and pays nothing, as the five labels and the
    // 30 coins below show.
    Contact(0);
    for (int i = 1; i <= 5; ++i) {
        Contact(i);
        engine->RunFrame();
    }
    EXPECT_EQ(hud->ComboRewardControls().size(), 5u);
    // Halfway through the labels' one-second flight, so Finish has to take back labels that are
    // still moving.
    Seconds(0.5f);
    State(LevelState::Finish);
    EXPECT_TRUE(hud->ComboRewardControls().empty());
    EXPECT_EQ(statistics->Coins(), 30);  // 1 + ... + 5, twice; no banner pays here

    auto* pool =
        Modules::General::Obsolete::PoolManager::Instance()->PoolForObject(hud->comboRewardControlPrefab.Get());
    ASSERT_NE(pool, nullptr);
    // The second round reused the five objects of the first. A label returned twice would raise
    // this count, and one that was lost would lower it.
    const int parked = pool->GetObjectsCount();
    EXPECT_EQ(parked, 5);

    // The next run takes the same objects; they stay out their full second.
    State(LevelState::WaitingKick);
    State(LevelState::Flying);
    Contact(0);
    for (int i = 1; i <= 3; ++i) Contact(i);
    // A copy of the references, so the labels can still be checked if the HUD drops them from its
    // own list.
    std::vector<engine::Ref<engine::GameObject>> out = hud->ComboRewardControls();
    ASSERT_EQ(out.size(), 3u);
    // The dropped labels had about 0.5 s of flight left at Finish. A late completion of theirs
    // would fall inside these 0.8 s and take a reused label away too early, while the new flights
    // need the full second.
    Seconds(0.8f);
    for (const auto& label : out) EXPECT_TRUE(label && label->activeSelf());
    EXPECT_EQ(hud->ComboRewardControls().size(), 3u);
    Seconds(0.5f);
    EXPECT_TRUE(hud->ComboRewardControls().empty());
    EXPECT_EQ(pool->GetObjectsCount(), parked);
    // The three contacts add 1 + 2 + 3 = 6 to the 30 coins.
    EXPECT_EQ(statistics->Coins(), 36);
}

// The level states in order, with the rules for the mini help and the
// run's clean-up (labels back in their pool).
TEST_F(UniversalScreenRunTest, LevelStatesSwitchTheMiniHelpAndCleanUpTheRun) {
    GUIControl* help = hud->miniHelpControlInfo.Control();
    // The mini help shows in MainMenu and WaitingJump. Labels are taken back in each listed state
    // except Flying and WhackAMole, where the run is going on.
    const struct {
        LevelState state;
        bool helpShown;
        bool labelsBack;
    } steps[] = {
        {LevelState::MainMenu, true, true},     {LevelState::WaitingJump, true, true},
        {LevelState::WaitingKick, false, true}, {LevelState::Flying, false, false},
        {LevelState::Finish, false, true},      {LevelState::WaitingJump, true, true},
        {LevelState::WaitingKick, false, true}, {LevelState::WhackAMole, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(engine::EnumToString(s.state));
        // A fresh label goes out before each state. It would fly for 1 s, so an empty list after
        // 0.5 s means that the state removed it.
        hud->ShowCollisionLabel(3, {0, 0, 0});
        State(s.state);
        Seconds(0.5f);
        EXPECT_EQ(help->IsShown(), s.helpShown);
        EXPECT_EQ(hud->ComboRewardControls().empty(), s.labelsBack);
        // Lets a label that was left flying finish, so the next step does not find it in the list.
        Seconds(1.0f);
    }
}

TEST_F(UniversalScreenRunTest, ADailyGiftShowLeavesTheMiniHelpInactive) {
    State(LevelState::MainMenu);
    engine->RunFrame();
    ASSERT_TRUE(hud->miniHelpControlInfo.Control()->IsShown());
    screens->ShowScreen(GUIScreenType::DailyGift);
    // The object itself must be off, not merely hidden by its control, and already when ShowScreen
    // returns.
    EXPECT_FALSE(hud->miniHelpControlInfo.Control()->gameObject()->activeSelf());
}

TEST_F(UniversalScreenRunTest, ABannerWithoutControlWarnsAndDoesNotBlockTheNext) {
    // Entry 0 is Cool, the first type in the fixture's list.
    hud->announcersControlsInfos[0].control = nullptr;
    hud->ShowInGameAnnouncer(A::Cool);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Cant find announcer control with type : Cool"));
    EXPECT_FALSE(hud->IsAnnouncerShowing());
    hud->ShowInGameAnnouncer(A::Great);
    // Great shows at once instead of waiting, so the failed request has left neither a current
    // banner nor a queue entry ahead of it.
    EXPECT_EQ(Shown(), A::Great);
}

}  // namespace
