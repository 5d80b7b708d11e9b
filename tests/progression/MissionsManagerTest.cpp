/*
 * Exercises the daily missions from the first draw to the claim of the bonus: which missions are
 * drawn, how goals and rewards are worked out, how progress is kept and stored, and when a new set
 * replaces the old one. Each test describes its pool as Spec rows, which Make turns into a manager
 * with a generator and one child object for each mission. Progress then goes in through the
 * manager, while results are read from the missions, the prefs, the statistics and the recorded
 * events. Stored prefs link one launch to the next, so a relaunch is tested by destroying the
 * manager and building it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flight/GameManager.h"
#include "flight/LevelState.h"
#include "framework/CustomPrefs.h"
#include "platform/core/Debug.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/EconomyFixture.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionQuantitative.h"
#include "progression/MissionsManager.h"
#include "progression/NotificationManager.h"

using namespace engine;
using MT = MissionType;
using D = MissionDifficultyType;
using P = MissionProgressType;

namespace {

// One row of a mission pool. The rows are filled by position, so the order of the fields matters;
// a row with just a type is an easy coin mission with a fixed goal of 10.
struct Spec {
    MT type;
    D difficulty = D::Easy;
    float goal = 10.0f;  // <= -1: the type's own formula
    MissionRewardType reward = MissionRewardType::Coin;
    float gems = 0.0f;
    bool oneMatch = false;
};

// Four easy, four normal and two hard missions are exactly twice the default caps of 2, 2 and 1. A
// second set can therefore be drawn without reusing any mission of the first, which the New Year's
// Eve test depends on.
const std::vector<Spec> kPool = {{MT::Marathon, D::Normal, -1}, {MT::SealHunt, D::Easy},
                                 {MT::WalrusesHunt, D::Hard},   {MT::PenguinHunt, D::Normal},
                                 {MT::ComboGod, D::Easy},       {MT::Combinator, D::Normal},
                                 {MT::Catapultator, D::Easy},   {MT::LuckyNumberPenguin, D::Hard},
                                 {MT::BouncyPengui, D::Easy},   {MT::Subzero, D::Normal}};

class MissionsManagerTest : public economytest::EconomyTest {
protected:
    // The base setup has to run first, since it creates the upgrade whose prices are set here.
    // With an average price of 1000, rewards are easy to read: 500 for an easy coin mission, 1500
    // for a normal one and 2000 for the bonus.
    void SetUp() override {
        EconomyTest::SetUp();
        SetAveragePrice(1000.0f);
        notifications = GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    }

    // The default caps add up to five, the size of a full set. Generator and missions are children
    // of the manager's object, so destroying that object takes them along.
    MissionsManager* Make(const std::vector<Spec>& pool, int easyCap = 2, int normalCap = 2, int hardCap = 1) {
        GameObject* go = GameObject::Create("Missions");
        go->SetActive(false);
        auto* manager = go->AddComponent<MissionsManager>();
        GameObject* generatorObject = GameObject::Create("Generator");
        generatorObject->transform()->SetParent(go->transform());
        auto* generator = generatorObject->AddComponent<MissionGenerator>();
        generator->maxEasyMissionsCount = easyCap;
        generator->maxNormalMissionsCount = normalCap;
        generator->maxHardMissionsCount = hardCap;
        // The last number of each row multiplies the average price into a coin reward: 0.5 x 1000
        // = 500 for easy, 1.5 x 1000 = 1500 for normal.
        generator->missionWeightSettingsList = {{D::Easy, 50, 0.5f}, {D::Normal, 30, 1.5f}, {D::Hard, 20, 2.0f}};
        for (const Spec& s : pool) {
            GameObject* child = GameObject::Create(EnumToString(s.type));
            child->transform()->SetParent(go->transform());
            auto* m = child->AddComponent<MissionQuantitative>();
            m->missionType = s.type;
            m->missionDifficultyType = s.difficulty;
            m->missionRewardType = s.reward;
            m->rewardValue = s.gems;
            m->isOneMatchMission = s.oneMatch;
            // A negative goal selects the calculated value. Zero stays a fixed goal, which the
            // test of a zero goal needs.
            m->neededValueType = s.goal < 0 ? MissionValueType::CalculatedValue : MissionValueType::FixedValue;
            m->neededFixedValue = s.goal;
            // The pool keeps the order of the rows, and the generator falls back on that order
            // when it runs out of new candidates.
            manager->allMissions.emplace_back(m);
        }
        manager->minMatchesForDailyMissions = 3;
        manager->missionsBonusRewardMultiplier = 2.0f;
        manager->missionGenerator = generator;
        // Activation comes last, so that the manager starts with its pool, generator and bonus
        // settings complete.
        go->SetActive(true);
        return manager;
    }

    // A new launch: the manager and its pool made again from the stored settings.
    MissionsManager* Remake(MissionsManager* old, const std::vector<Spec>& pool) {
        // The old manager goes at once, before the new one is built, so the two do not both answer
        // the static game events. The pointer passed in, and any mission found through it, is
        // invalid afterwards; callers take the returned manager instead. The prefs are left alone,
        // as they would be between launches.
        Object::DestroyImmediate(old->gameObject());
        return Make(pool);
    }

    static std::vector<MT> Types(MissionsManager* manager) {
        std::vector<MT> types;
        for (const auto& m : manager->CurrentMissions()) types.push_back(m->Type());
        return types;
    }
    // Searches the whole pool, not just the current set, and gives null for a type the pool lacks.
    // The tests use the result unchecked, so they must ask for types from their own rows.
    static MissionQuantitative* Find(MissionsManager* manager, MT type) {
        for (const auto& m : manager->allMissions)
            if (m->Type() == type) return dynamic_cast<MissionQuantitative*>(m.get());
        return nullptr;
    }

    NotificationManager* notifications = nullptr;
};

TEST_F(MissionsManagerTest, NothingIsDrawnBeforeTheMatchesAndTheFirstDrawIsStored) {
    // One match short of the minimum of 3 that Make sets. Raising the count below is enough to get
    // a set, without a relaunch.
    statistics->SetMatchesCount(2);
    MissionsManager* manager = Make(kPool);
    EXPECT_TRUE(manager->CurrentMissions().empty());
    EXPECT_EQ(notifications->Requests(), std::vector<LocalNotificationType>{LocalNotificationType::DailyMission});
    manager->AddMissionProgress(MT::SealHunt, 5.0f);  // dropped
    EXPECT_FALSE(CustomPrefs::HasKey("active_missions_list"));

    statistics->SetMatchesCount(3);
    const std::vector<MT> drawn = Types(manager);
    ASSERT_EQ(drawn.size(), 5u);
    // The stored list holds the numeric types in the order drawn. Finding the last one by value
    // works because no type occurs twice in a set.
    std::string expected = "[";
    for (MT t : drawn) expected += std::to_string(static_cast<int>(t)) + (t == drawn.back() ? "]" : ",");
    EXPECT_EQ(CustomPrefs::GetString("active_missions_list"), expected);
    EXPECT_TRUE(manager->IsNewMissionsNotificationNeeded());
    // The bonus is fixed along with the draw: 2.0 x 1000 = 2000.
    EXPECT_EQ(CustomPrefs::GetInt("mission_main_reward_value"), 2000);
    for (MT t : drawn) {
        const std::string name = EnumToString(t);
        EXPECT_EQ(CustomPrefs::GetInt("mission_progress_state_" + name), static_cast<int>(P::InProgress)) << name;
        EXPECT_TRUE(CustomPrefs::HasKey("mission_reward_value_" + name)) << name;
    }
}

TEST_F(MissionsManagerTest, GoalsFollowTheFormulasAndAMissingOneIsLogged) {
    struct Case {
        MT type;
        float bestDistance;
        int level;
        float goal;
    };
    // Marathon is checked against the best distance, and still has a goal of 10000 when none is
    // stored. The other rows set the upgrade level instead. Subzero has no formula, so its goal is
    // -1 and an error is logged.
    const Case cases[] = {{MT::Marathon, 2345, 1, 12000}, {MT::Marathon, 0, 1, 10000},  {MT::SealHunt, 0, 4, 15},
                          {MT::WalrusesHunt, 0, 4, 15},   {MT::BouncyPengui, 0, 4, 50}, {MT::IBelieveICanFly, 0, 4, 5},
                          {MT::Combinator, 0, 4, 10},     {MT::Subzero, 0, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.type) + " best " + std::to_string(c.bestDistance));
        statistics->SetMaxDistance(c.bestDistance);
        upgrade->SetLevel(c.level);
        GameObject* go = GameObject::Create("Mission");
        // The mission stands alone, without a manager, and its value type keeps the default, which
        // leads to the calculated goal.
        auto* m = go->AddComponent<MissionQuantitative>();
        m->missionType = c.type;
        EXPECT_FLOAT_EQ(m->NeededValue(), c.goal);
        Object::DestroyImmediate(go);
    }
    EXPECT_TRUE(log->Contains(LogType::Error, "Missing needed value logic calculating for type: Subzero"));
}

TEST_F(MissionsManagerTest, ProgressIsAFractionReachedWithinHalfAUnit) {
    statistics->SetMatchesCount(3);
    // Two easy, two normal and one hard mission fill the default caps exactly, so all five are
    // drawn whatever the random order. Several tests below use this mix to be certain that a given
    // mission is active and accepts progress.
    MissionsManager* manager = Make({{MT::SealHunt, D::Easy, 10},
                                     {MT::ComboGod},
                                     {MT::Catapultator, D::Normal},
                                     {MT::Combinator, D::Normal},
                                     {MT::PenguinHunt, D::Hard}});
    MissionQuantitative* seals = Find(manager, MT::SealHunt);
    // 9.4 is 0.6 short of the goal and stays in progress; 9.5 is 0.5 short and counts as reached.
    // The text shows whole units, so 9.4 reads as 9.
    manager->AddMissionProgress(MT::SealHunt, 9.4f);
    EXPECT_EQ(seals->MissionProgressState(), P::InProgress);
    EXPECT_EQ(seals->CurrentProgressText(), "9/10");
    manager->AddMissionProgress(MT::SealHunt, 0.1f);  // 9.5 of 10
    EXPECT_EQ(seals->MissionProgressState(), P::Reached);
    EXPECT_FLOAT_EQ(seals->Progress(), 0.95f);
    manager->AddMissionProgress(MT::SealHunt, 100.0f);  // no writes once reached
    EXPECT_FLOAT_EQ(seals->Progress(), 0.95f);

    // ComboGod is set, not added; the best attempt stays.
    MissionQuantitative* combo = Find(manager, MT::ComboGod);
    manager->SetMissionProgress(MT::ComboGod, 4);
    manager->SetMissionProgress(MT::ComboGod, 1);
    EXPECT_FLOAT_EQ(combo->Progress(), 0.1f);
    EXPECT_FLOAT_EQ(combo->MaxProgress(), 0.4f);
    // The text follows the best attempt, not the current one: 0.4 x 10 gives 4 although progress
    // is down to 0.1.
    EXPECT_EQ(combo->CurrentProgressText(), "4/10");
    manager->SetMissionProgress(MT::ComboGod, -5);
    EXPECT_FLOAT_EQ(combo->Progress(), 0.0f);  // clamped
}

TEST_F(MissionsManagerTest, AGoalOfZeroIsLoggedAndNeverReached) {
    statistics->SetMatchesCount(3);
    // Progress is kept as a fraction of the goal, and a goal of 0 would mean dividing by zero. The
    // mission has to stay in progress with a usable number instead of turning infinite or NaN.
    MissionsManager* manager = Make({{MT::SealHunt, D::Easy, 0},
                                     {MT::ComboGod},
                                     {MT::Catapultator, D::Normal},
                                     {MT::Combinator, D::Normal},
                                     {MT::PenguinHunt, D::Hard}});
    manager->AddMissionProgress(MT::SealHunt, 1.0f);
    MissionQuantitative* seals = Find(manager, MT::SealHunt);
    EXPECT_EQ(seals->MissionProgressState(), P::InProgress);
    EXPECT_FALSE(std::isnan(seals->Progress()));
    EXPECT_TRUE(log->Contains(LogType::Error, "Mission goal is not above 0 for type: SealHunt"));
}

TEST_F(MissionsManagerTest, RewardsRoundUpToHundredsGemsIncluded) {
    SetAveragePrice(1234.0f);
    statistics->SetMatchesCount(3);
    // Normal pays 1.5 average prices.
    MissionsManager* manager = Make({{MT::SealHunt, D::Normal},
                                     {MT::ComboGod, D::Easy, 10, MissionRewardType::Gem, 30},
                                     {MT::Catapultator, D::Easy, 10, MissionRewardType::None},
                                     {MT::Combinator, D::Normal},
                                     {MT::PenguinHunt, D::Hard}});
    // 1.5 x 1234 = 1851, rounded up to 1900.
    EXPECT_FLOAT_EQ(Find(manager, MT::SealHunt)->RewardValue(), 1900.0f);
    // The same rounding applies to gems, so 30 becomes 100.
    EXPECT_FLOAT_EQ(Find(manager, MT::ComboGod)->RewardValue(), 100.0f);
    EXPECT_FLOAT_EQ(Find(manager, MT::Catapultator)->RewardValue(), 0.0f);
    EXPECT_TRUE(log->Contains(LogType::Error, "Bad mission reward type..."));
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("mission_reward_value_SealHunt"), 1900.0f);
    // The bonus is rounded up too, from 2468 to 2500.
    EXPECT_EQ(manager->CurrentMainRewardValue(), 2500);  // 2 x 1234 = 2468
}

TEST_F(MissionsManagerTest, ClaimPaysAReachedMissionOnceAndTheBonusOnceAFinishedSet) {
    Debug::SetDebugBuild(false);  // analytics only leave release builds
    statistics->SetMatchesCount(3);
    const std::vector<Spec> pool = {{MT::SealHunt, D::Easy, 1},
                                    {MT::ComboGod, D::Easy, 1},
                                    {MT::Catapultator, D::Normal, 1},
                                    {MT::Combinator, D::Normal, 1},
                                    {MT::PenguinHunt, D::Hard, 1, MissionRewardType::Gem, 250}};
    MissionsManager* manager = Make(pool);
    std::vector<std::string> trace;
    // One handler listens to the static event for claims and the next to the state of a single
    // mission. Both write to the same list, so their relative order can be checked.
    MissionsManager::OnMissionClaimed() +=
        Action<MissionBase*>([&](MissionBase* m) { trace.push_back("claimed " + EnumToString(m->Type())); });
    MissionQuantitative* seals = Find(manager, MT::SealHunt);
    seals->OnMissionStateChanged +=
        Action<MissionBase*, P>([&](MissionBase*, P state) { trace.push_back("state " + EnumToString(state)); });

    seals->Claim();  // in progress: nothing
    EXPECT_EQ(statistics->Coins(), 0.0f);
    manager->AddMissionProgress(MT::SealHunt, 1.0f);
    seals->Claim();
    seals->Claim();  // a double tap
    EXPECT_EQ(statistics->Coins(), 500.0f);
    // The claim is announced before the state changes to Claimed. A listener to the static event
    // must not count on seeing the new state already reported, and the second tap adds no entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"state Reached", "claimed SealHunt", "state Claimed"}));
    std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "mission_claimed"), 1);

    manager->ClaimBonusReward();  // four still open
    EXPECT_FALSE(manager->IsBonusRewardWasClaimed());
    for (MT t : {MT::ComboGod, MT::Catapultator, MT::Combinator, MT::PenguinHunt}) {
        manager->AddMissionProgress(t, 1.0f);
        Find(manager, t)->Claim();
    }
    // Two easy missions pay 500 each and two normal ones 1500 each, 4000 in all. The hard one pays
    // gems: 250 rounds up to 300.
    EXPECT_EQ(statistics->Coins(), 500.0f + 500.0f + 1500.0f + 1500.0f);
    EXPECT_EQ(statistics->Gems(), 300.0f);
    const float before = statistics->Coins();
    // The second call must pay nothing, so the coins rise by a single bonus of 2 x 1000.
    manager->ClaimBonusReward();
    manager->ClaimBonusReward();
    EXPECT_EQ(statistics->Coins(), before + 2000.0f);
    EXPECT_TRUE(CustomPrefs::GetBool("is_bonus_reward_claimed_today"));
    names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "mission_mainprize_claimed"), 1);
}

TEST_F(MissionsManagerTest, ReachedDuringAFlightIsAnnouncedAndTheFifthSendsTheMainPrize) {
    Debug::SetDebugBuild(false);  // analytics only leave release builds
    statistics->SetMatchesCount(3);
    MissionsManager* manager = Make({{MT::SealHunt, D::Easy, 1},
                                     {MT::ComboGod, D::Easy, 1},
                                     {MT::Catapultator, D::Normal, 1},
                                     {MT::Combinator, D::Normal, 1},
                                     {MT::PenguinHunt, D::Hard, 1}});
    int announced = 0;
    MissionsManager::OnMissionReached() += Action<MissionBase*>([&](MissionBase*) { ++announced; });
    // The first call also builds the level and its manager, so a state exists before any progress
    // is made.
    SetLevelState(LevelState::MainMenu);
    manager->AddMissionProgress(MT::SealHunt, 1.0f);  // silent outside a flight
    EXPECT_EQ(announced, 0);
    // Claiming this one early shows that a claimed mission still counts towards the main prize,
    // which is sent once the other four are reached.
    Find(manager, MT::SealHunt)->Claim();
    SetLevelState(LevelState::Flying);
    for (MT t : {MT::ComboGod, MT::Catapultator, MT::Combinator, MT::PenguinHunt}) manager->AddMissionProgress(t, 1);
    EXPECT_EQ(announced, 4);
    const std::vector<std::string> names = EventNames();
    // Four and not five: the mission reached in the main menu sends no completion event either.
    EXPECT_EQ(std::count(names.begin(), names.end(), "mission_completed"), 4);
    EXPECT_EQ(std::count(names.begin(), names.end(), "mission_mainprize_completed"), 1);
    // The main prize event has to follow the completion of the mission that triggered it.
    EXPECT_EQ(names.back(), "mission_mainprize_completed");
}

TEST_F(MissionsManagerTest, ADrawLeavesOutThePreviousSetAndKeepsTheCaps) {
    statistics->SetMatchesCount(3);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A fixed seed makes a failing draw repeatable, and the trace above names the seed.
        Random::InitState(seed);
        // Wiping the prefs drops the set stored by the previous seed, so that each round starts
        // with a first draw. The match count is set again afterwards, since without enough matches
        // there would be no draw.
        CustomPrefs::DeleteAll();
        statistics->SetMatchesCount(3);
        // A cap of 0 lets one in, as a cap of 1 does.
        MissionsManager* manager = Make(kPool, 2, 0, 1);
        const std::vector<MT> first = Types(manager);
        std::vector<MissionBase*> previous;
        for (const auto& m : manager->CurrentMissions()) previous.push_back(m.get());
        std::vector<MissionBase*> pool;
        for (const auto& m : manager->allMissions) pool.push_back(m.get());
        // Calls the generator directly, which leaves the manager's own set and the prefs out of
        // the second draw.
        const std::vector<MissionBase*> next = manager->GetMissionGenerator()->GenerateMissions(pool, previous);
        std::vector<MissionBase*> drawn;  // of the second set, what the draw took
        for (MissionBase* m : next)
            if (std::find(previous.begin(), previous.end(), m) == previous.end()) drawn.push_back(m);
        // The mission refilled from the previous set is left out of the count, because it comes on
        // top of what the caps allow.
        for (const std::vector<MissionBase*>& set : {previous, drawn}) {
            // Indexed by the numeric value of the difficulty: the checks read easy at 1, normal at
            // 2 and hard at 3.
            int count[4] = {};
            for (MissionBase* m : set) ++count[static_cast<int>(m->DifficultyType())];
            EXPECT_LE(count[1], 2);
            EXPECT_LE(count[2], 1);
            EXPECT_LE(count[3], 1);
        }
        // The caps allow four; the second draw takes the fifth from the previous set.
        EXPECT_EQ(first.size(), 4u);
        ASSERT_EQ(next.size(), 5u);
        EXPECT_EQ(drawn.size(), 4u);
        // Removes this round's manager before the next seed builds its own.
        Object::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(MissionsManagerTest, RunningOutOfCandidatesFillsFromThePreviousSetInPoolOrder) {
    statistics->SetMatchesCount(3);
    const std::vector<Spec> pool = {{MT::SealHunt},   {MT::ComboGod},    {MT::Catapultator},
                                    {MT::Combinator}, {MT::PenguinHunt}, {MT::Marathon}};
    // Every row is easy by default, so the caps are raised to five to keep them from limiting the
    // draw.
    MissionsManager* manager = Make(pool, 5, 5, 5);
    std::vector<MissionBase*> all, previous;
    for (const auto& m : manager->allMissions) all.push_back(m.get());
    // The previous set is deliberately not in pool order. Marathon, at index 5, is the one new
    // candidate and comes first; the four places left are filled with 0, 1, 2 and 3 in pool order.
    // Index 4 is left out although it led the previous set, because five is the limit.
    previous = {all[4], all[0], all[2], all[1], all[3]};
    const std::vector<MissionBase*> next = manager->GetMissionGenerator()->GenerateMissions(all, previous);
    EXPECT_EQ(next, (std::vector<MissionBase*>{all[5], all[0], all[1], all[2], all[3]}));
}

TEST_F(MissionsManagerTest, ASmallPoolGivesASmallerSetThatReloadsAsItIs) {
    statistics->SetMatchesCount(3);
    const std::vector<Spec> pool = {{MT::SealHunt}, {MT::ComboGod, D::Normal}, {MT::Catapultator, D::Hard}};
    MissionsManager* manager = Make(pool);
    const std::vector<MT> first = Types(manager);
    ASSERT_EQ(first.size(), 3u);
    int generated = 0;
    // Subscribed after the first set was read, so the counter sees only draws made by the
    // relaunch, and there must be none.
    MissionsManager::OnMissionsGenerated() += Action<>([&] { ++generated; });
    manager = Remake(manager, pool);
    EXPECT_EQ(Types(manager), first);
    EXPECT_EQ(generated, 0);
}

TEST_F(MissionsManagerTest, StoredFormsSurviveALaunch) {
    statistics->SetMatchesCount(3);
    const std::vector<Spec> pool = {{MT::SealHunt, D::Easy, 4},
                                    {MT::ComboGod},
                                    {MT::Catapultator, D::Normal},
                                    {MT::Combinator, D::Normal},
                                    {MT::BouncyPengui, D::Hard, 10}};
    MissionsManager* manager = Make(pool);
    const std::vector<MT> first = Types(manager);
    // One of four is 0.25, which a float holds exactly, so the stored value can be compared
    // without a tolerance below.
    manager->AddMissionProgress(MT::SealHunt, 1.0f);
    manager->AddMissionProgress(MT::BouncyPengui, 10.0f);
    GameManager::OnGameRestart().Invoke();            // progress is saved here
    manager->AddMissionProgress(MT::SealHunt, 1.0f);  // lost: never saved
    // Had the later progress been stored, this would read 0.5.
    EXPECT_EQ(CustomPrefs::GetFloat("mission_progress_value_SealHunt"), 0.25f);
    EXPECT_EQ(CustomPrefs::GetFloat("mission_progress_max_value_SealHunt"), 0.25f);
    EXPECT_EQ(CustomPrefs::GetInt("mission_progress_state_BouncyPengui"), static_cast<int>(P::Reached));

    manager = Remake(manager, pool);
    EXPECT_EQ(Types(manager), first);
    EXPECT_FLOAT_EQ(Find(manager, MT::SealHunt)->Progress(), 0.25f);
    // The text comes back from the stored fraction and the goal: 0.25 x 4 is 1.
    EXPECT_EQ(Find(manager, MT::SealHunt)->CurrentProgressText(), "1/4");
    EXPECT_EQ(Find(manager, MT::BouncyPengui)->MissionProgressState(), P::Reached);
}

TEST_F(MissionsManagerTest, ANewDayReplacesTheSetAtLaunchButWhileRunningOnlyOnceAllIsClaimed) {
    statistics->SetMatchesCount(3);
    // Again twice the default caps for each difficulty, so the later sets can avoid the earlier
    // ones completely. A goal of 1 lets a single step of progress finish a mission.
    const std::vector<Spec> pool = {{MT::SealHunt, D::Easy, 1},       {MT::ComboGod, D::Easy, 1},
                                    {MT::Catapultator, D::Normal, 1}, {MT::Combinator, D::Normal, 1},
                                    {MT::PenguinHunt, D::Hard, 1},    {MT::Marathon, D::Easy, 1},
                                    {MT::WalrusesHunt, D::Easy, 1},   {MT::Snowmania, D::Normal, 1},
                                    {MT::Subzero, D::Normal, 1},      {MT::LuckyChance, D::Hard, 1}};
    MissionsManager* manager = Make(pool);
    int generated = 0;
    MissionsManager::OnMissionsGenerated() += Action<>([&] { ++generated; });
    // The day changes while the game keeps running, which alone must not take an unfinished set
    // from the player.
    Clock::Advance(TimeSpan::FromDays(1));
    engine->RunFrames(2);
    EXPECT_EQ(generated, 0);  // the set is not finished
    // The loop walks the current set while finishing it. The set has to stay in place until the
    // bonus is claimed, otherwise the list would change under the loop.
    for (const auto& m : manager->CurrentMissions()) {
        manager->AddMissionProgress(m->Type(), 1.0f);
        m->Claim();
    }
    engine->RunFrames(70);
    EXPECT_EQ(generated, 0);  // the bonus is not claimed yet
    manager->ClaimBonusReward();
    // Frames run before each look at the counter, so that a running manager gets the chance to
    // draw if a new set is due.
    engine->RunFrames(70);
    EXPECT_EQ(generated, 1);
    // The claimed flag belongs to one set, so it is cleared for the new one.
    EXPECT_FALSE(manager->IsBonusRewardWasClaimed());

    // A launch on a later day replaces an unfinished set at once.
    const std::vector<MT> set = Types(manager);
    Clock::Advance(TimeSpan::FromDays(1));
    manager = Remake(manager, pool);
    // The event is static, so the subscription made before the relaunch also counts the draw of
    // the new manager.
    EXPECT_EQ(generated, 2);
    for (MT t : Types(manager)) EXPECT_EQ(std::find(set.begin(), set.end(), t), set.end());
}

TEST_F(MissionsManagerTest, ADrawOnNewYearsEveIsAnEarlierDay) {
    Clock::SetFixed(DateTime(2026, 12, 31, 20, 0, 0, DateTimeKind::Local));
    statistics->SetMatchesCount(3);
    MissionsManager* manager = Make(kPool);
    const std::vector<MT> set = Types(manager);
    // Only 13 hours pass, so the date decides and not a full day as with the daily gift. The day
    // of the year also falls from 365 to 1, which a comparison without the year would take for an
    // earlier date.
    Clock::SetFixed(DateTime(2027, 1, 1, 9, 0, 0, DateTimeKind::Local));
    manager = Remake(manager, kPool);
    for (MT t : Types(manager)) EXPECT_EQ(std::find(set.begin(), set.end(), t), set.end());
}

TEST_F(MissionsManagerTest, AOneMatchMissionRestartsAtEveryRun) {
    statistics->SetMatchesCount(3);
    MissionsManager* manager = Make({{MT::SealHunt},
                                     {MT::ComboGod, D::Easy, 10, MissionRewardType::Coin, 0, true},
                                     {MT::Catapultator, D::Normal},
                                     {MT::Combinator, D::Normal},
                                     {MT::PenguinHunt, D::Hard}});
    // Six of ten is below the goal, so the mission is still in progress when the run starts. The
    // start clears the current progress but keeps the best attempt of 0.6.
    manager->SetMissionProgress(MT::ComboGod, 6);
    GameManager::OnGameStart().Invoke();
    EXPECT_FLOAT_EQ(Find(manager, MT::ComboGod)->Progress(), 0.0f);
    EXPECT_FLOAT_EQ(Find(manager, MT::ComboGod)->MaxProgress(), 0.6f);
}

}  // namespace
