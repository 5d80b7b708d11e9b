/*
 * Builds upgrade managers from template files and checks prices, stored levels, events, free
 * levels and the totals over the menu. A template gives an upgrade its type, price rule and
 * maximum, while its level is kept in CustomPrefs under the type's name and so outlives the
 * manager. Level-ups are announced through a static event, and an automatic upgrade rises along
 * with those it depends on. The menu order is a separate list: an upgrade can be loaded without
 * being in it, and then it counts for no total, free level or analytics event.
 */
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "framework/CustomPrefs.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "platform/resources/Template.h"
#include "progression/SubscriptionManager.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeCollision.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class UpgradeManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Template names are resolved below this folder, so it has to be set before Make loads any
        // of them.
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/progression/data");
    }

    UpgradeManager* Make(std::vector<const char*> templates, std::vector<UpgradeType> menu) {
        GameObject* go = GameObject::Create("Upgrades");
        // The object is kept inactive until both lists are filled, so the manager becomes active
        // with its complete configuration.
        go->SetActive(false);
        auto* manager = go->AddComponent<UpgradeManager>();
        for (const char* name : templates) manager->upgradeInfos.emplace_back(std::string("Upgrades/") + name);
        manager->menuUpgradesOrder = std::move(menu);
        go->SetActive(true);
        return manager;
    }
    // Just two of the loaded types are in the menu, which lets the tests tell menu totals from
    // loaded upgrades. BeatForce and BeatForceAgain share one type, to show which of the two is
    // kept.
    UpgradeManager* MakeAll() {
        return Make({"BeatForce", "BeatForceAgain", "MaxVelocity", "GroundCollision", "Ability", "Generation"},
                    {UpgradeType::BeatForce, UpgradeType::MaxVelocity});
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::RecordedEvents()) names.push_back(e.name);
        return names;
    }
};

TEST_F(UpgradeManagerTest, PricesFollowTheCurveOrTheTableByLevel) {
    UpgradeManager* manager = MakeAll();
    UpgradeInfo* curve = manager->GetUpgradeInfo(UpgradeType::BeatForce);
    UpgradeInfo* table = manager->GetUpgradeInfo(UpgradeType::MaxVelocity);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(curve->startPrice, 100.0f);  // the first template of a type wins
    EXPECT_EQ(table->MaxLevel(), 5);

    struct Case {
        UpgradeInfo* upgrade;
        int level;
        float price;
    };
    // The curve rows fit 100 + 99 * level: 199 at level 1, 5050 at 50 and 10000 at 100. The table
    // has no further step to sell at its maximum of 5, so the price of level 4 stays.
    for (const Case c : {Case{curve, 1, 199}, Case{curve, 50, 5050}, Case{curve, 100, 10000}, Case{table, 1, 20},
                         Case{table, 4, 50}, Case{table, 5, 50}}) {
        SCOPED_TRACE(testing::Message() << EnumToString(c.upgrade->type) << " level " << c.level);
        c.upgrade->SetLevel(c.level);
        EXPECT_FLOAT_EQ(c.upgrade->CurrentPrice(), c.price);
    }

    auto* subscription = GameObject::Create("Subscription")->AddComponent<SubscriptionManager>();
    EXPECT_EQ(subscription->upgradePriceMultiplier, 1.0f);
    // The multiplier is applied when the price is read, not when the level is set. The curve
    // upgrade is still at level 100 from the loop, so 10000 * 0.5 gives 5000.
    subscription->upgradePriceMultiplier = 0.5f;
    EXPECT_FLOAT_EQ(curve->CurrentPrice(), 5000.0f);
}

TEST_F(UpgradeManagerTest, LevelsAreClampedAndStoredUnderTheTypeName) {
    UpgradeInfo* upgrade = MakeAll()->GetUpgradeInfo(UpgradeType::BeatForce);
    EXPECT_EQ(upgrade->Level(), 1);  // nothing stored yet
    struct Case {
        int set;
        int stored;
    };
    // Level 0 is raised to the minimum of 1 and 105 is cut to the maximum of 100. The clamped
    // number is what gets stored, not the one passed in.
    for (const Case c : {Case{0, 1}, Case{105, 100}, Case{42, 42}}) {
        upgrade->SetLevel(c.set);
        EXPECT_EQ(CustomPrefs::GetInt("BeatForce"), c.stored) << c.set;
    }
}

TEST_F(UpgradeManagerTest, AnAutomaticUpgradeFollowsItsDependents) {
    UpgradeManager* manager = MakeAll();
    auto* generation = dynamic_cast<UpgradeGeneration*>(manager->GetUpgradeInfo(UpgradeType::Generation));
    ASSERT_NE(generation, nullptr);
    EXPECT_EQ(generation->MaxLevel(), 150);
    EXPECT_EQ(generation->SummedDependentUpgradesLevel(), 150);
    // Level 1 of 150 gives 102 and level 3 further down gives 106, so a level adds 2. Reading the
    // value here also fills the cache, which the later check needs in order to show that a
    // level-up discards it.
    EXPECT_FLOAT_EQ(generation->CurrentGenerationValue().startPositiveObstaclesGenerationDistance, 102.0f);

    std::vector<UpgradeType> leveled;
    UpgradeManager::OnUpgradeLeveledUp() += [&](UpgradeType t) { leveled.push_back(t); };
    // Generation starts at level 1 and gains one from each of its two dependents, which makes 3.
    // MaxVelocity is announced like the others but adds nothing to it.
    manager->GetUpgradeInfo(UpgradeType::BeatForce)->UpgradeLevel();
    manager->GetUpgradeInfo(UpgradeType::Ability)->UpgradeLevel();
    manager->GetUpgradeInfo(UpgradeType::MaxVelocity)->UpgradeLevel();  // not a dependent
    EXPECT_EQ(generation->Level(), 3);
    // The automatic level-up is announced from inside its dependent's.
    EXPECT_EQ(leveled,
              (std::vector<UpgradeType>{UpgradeType::Generation, UpgradeType::BeatForce, UpgradeType::Generation,
                                        UpgradeType::Ability, UpgradeType::MaxVelocity}));
    // The cache was dropped at the level-up: 3 / 150 of the way.
    EXPECT_FLOAT_EQ(generation->CurrentGenerationValue().startPositiveObstaclesGenerationDistance, 106.0f);

    // A direct call is refused with a warning, since the level must keep in step with the
    // dependents.
    generation->UpgradeLevel();
    EXPECT_EQ(generation->Level(), 3);
    EXPECT_TRUE(log->Contains(LogType::Warning, "You can't upgrade Generation manually!"));
}

TEST_F(UpgradeManagerTest, MenuLevelUpsSendTheirEventsAndTheTensEventAtEveryMultiple) {
    Debug::SetDebugBuild(false);  // analytics only leave release builds
    UpgradeManager* manager = MakeAll();
    UpgradeInfo* beat = manager->GetUpgradeInfo(UpgradeType::BeatForce);
    for (int i = 0; i < 18; ++i) beat->UpgradeLevel();  // summed menu levels 3 .. 20
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "upgrade_content"), 18);
    // The menu sum passes 10 and 20 during the loop. Both multiples send the same event name, so
    // upgrades_done_10 is counted twice and there is no upgrades_done_20.
    EXPECT_EQ(std::count(names.begin(), names.end(), "upgrades_done_10"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "upgrades_done_20"), 0);
    const Analytics::CustomEventRecord first = Analytics::RecordedEvents().front();
    EXPECT_EQ(first.name, "upgrade_content");
    EXPECT_EQ(std::get<std::string>(first.parameters.at("upgrade_type")), "BeatForce");
    // The first step takes BeatForce from level 1 to 2 and the event carries 1. std::get throws if
    // the parameter holds another type, so the stored type is checked along with the value.
    EXPECT_EQ(std::get<std::int64_t>(first.parameters.at("upgrade_value")), 1);
    EXPECT_TRUE(first.parameters.contains("minutes_in_game"));

    // An upgrade outside the menu levels up without sending any event, so the total number of
    // events stays the same.
    manager->GetUpgradeInfo(UpgradeType::Ability)->UpgradeLevel();  // not in the menu
    EXPECT_EQ(EventNames().size(), names.size());
}

TEST_F(UpgradeManagerTest, FreeLevelsAreStoredPerMenuType) {
    UpgradeManager* manager = MakeAll();
    // Two granted and one used leave one, stored under a key made of a prefix and the type name.
    manager->IncrementFreeUpgrade(UpgradeType::BeatForce);
    manager->IncrementFreeUpgrade(UpgradeType::BeatForce);
    manager->DecrementFreeUpgrade(UpgradeType::BeatForce);
    EXPECT_EQ(CustomPrefs::GetInt("free_upgrade_BeatForce"), 1);
    EXPECT_TRUE(manager->IsFreeUpgradeAvailable(UpgradeType::BeatForce));
    EXPECT_FALSE(manager->IsFreeUpgradeAvailable(UpgradeType::MaxVelocity));

    // For a type outside the menu the query simply answers no. Granting a level logs an error and
    // must not create a stored key.
    EXPECT_FALSE(manager->IsFreeUpgradeAvailable(UpgradeType::Ability));
    manager->IncrementFreeUpgrade(UpgradeType::Ability);
    EXPECT_TRUE(log->Contains(LogType::Error, "Can't find free item with type: Ability!"));
    EXPECT_FALSE(CustomPrefs::HasKey("free_upgrade_Ability"));

    // A new manager reads the stored counts.
    Object::DestroyImmediate(manager->gameObject());
    CustomPrefs::SetInt("free_upgrade_MaxVelocity", 3);
    EXPECT_TRUE(MakeAll()->IsFreeUpgradeAvailable(UpgradeType::MaxVelocity));
}

TEST_F(UpgradeManagerTest, AggregatesOverTheMenu) {
    UpgradeManager* manager = MakeAll();
    manager->GetUpgradeInfo(UpgradeType::BeatForce)->SetLevel(50);   // 5050
    manager->GetUpgradeInfo(UpgradeType::MaxVelocity)->SetLevel(2);  // 30
    // The average is (5050 + 30) / 2 = 2540, while the offline earning figure uses the plain sum,
    // 5080. Levels add up to 50 + 2 = 52 out of 100 + 5 = 105.
    EXPECT_FLOAT_EQ(manager->AverageUpgradesPrice(), 2540.0f);
    EXPECT_FLOAT_EQ(manager->OfflineEarningUpgradesPrice(), 5080.0f);
    EXPECT_FLOAT_EQ(manager->UpgradesLevel(), 52.0f);
    EXPECT_EQ(manager->SummedUpgradesMaxLevels(), 105);
    EXPECT_FLOAT_EQ(manager->UpgradesCompletnessFactor(), 52.0f / 105.0f);
    EXPECT_EQ(manager->CheapestUpgradeType(), UpgradeType::MaxVelocity);
    EXPECT_NE(manager->GetRandomUpgradeReward(), nullptr);

    // A loaded upgrade with an empty menu: the totals have nothing to run over and fall back to
    // zero, None or null.
    UpgradeManager* empty = Make({"BeatForce"}, {});
    EXPECT_EQ(empty->AverageUpgradesPrice(), 0.0f);
    EXPECT_EQ(empty->CheapestUpgradeType(), UpgradeType::None);
    EXPECT_EQ(empty->GetRandomUpgradeReward(), nullptr);
    // No maximum to divide by: nothing is complete (0/0 would clamp to NaN).
    EXPECT_EQ(empty->UpgradesCompletnessFactor(), 0.0f);
    // The reverse case, a menu type with no loaded template, also leaves the sum of maximum levels
    // at zero.
    EXPECT_EQ(Make({}, {UpgradeType::BeatForce})->UpgradesCompletnessFactor(), 0.0f);
}

// The ability upgrade changes nothing in a run, so the menu does not sell it;
// its copy and stored level stay for the roulette and existing players.
TEST_F(UpgradeManagerTest, TheGameMenuSellsNoAbility) {
    // Switches from the test data to the game's own assets, so this test checks the shipped menu.
    // The ability level is stored before the manager is created, as it would be for an existing
    // player.
    Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    CustomPrefs::SetInt("Ability", 3);
    auto* manager = Instantiate<UpgradeManager>("Progression/UpgradeManager");
    ASSERT_NE(manager, nullptr);
    const std::vector<UpgradeType> menu = manager->MenuUpgradesOrder();
    EXPECT_EQ(menu, (std::vector<UpgradeType>{UpgradeType::BeatForce, UpgradeType::MaxVelocity,
                                              UpgradeType::GroundCollision}));
    ASSERT_NE(manager->GetUpgradeInfo(UpgradeType::Ability), nullptr);
    EXPECT_EQ(manager->GetUpgradeInfo(UpgradeType::Ability)->Level(), 3);
    EXPECT_GT(manager->SummedUpgradesMaxLevels(), 0);
}

TEST_F(UpgradeManagerTest, EverythingAtItsMaximumCompletesTheList) {
    UpgradeManager* manager = Make({"BeatForce", "MaxVelocity"}, {UpgradeType::BeatForce, UpgradeType::MaxVelocity});
    manager->GetUpgradeInfo(UpgradeType::MaxVelocity)->SetLevel(5);
    UpgradeInfo* beat = manager->GetUpgradeInfo(UpgradeType::BeatForce);
    // One level short of the maximum, so the list must not count as complete yet. The step to 100
    // finishes it: no upgrade is left to give as a reward, and the completion is also written to
    // the preferences.
    beat->SetLevel(99);
    EXPECT_FALSE(manager->IsAllUpgradesCompleted());
    beat->UpgradeLevel();
    EXPECT_EQ(manager->GetRandomUpgradeReward(), nullptr);
    EXPECT_TRUE(manager->IsAllUpgradesCompleted());
    EXPECT_TRUE(CustomPrefs::GetBool("all_upgrades_completed"));
    EXPECT_FLOAT_EQ(beat->CurrentPrice(), 10000.0f);  // the last step's price stays
}

TEST_F(UpgradeManagerTest, TheGroundUpgradeBlendsItsCurvesByLevel) {
    auto* collision = dynamic_cast<UpgradeCollision*>(MakeAll()->GetUpgradeInfo(UpgradeType::GroundCollision));
    ASSERT_NE(collision, nullptr);
    // Level 50 of 100 gives a blend factor of 0.5.
    collision->SetLevel(50);
    const VelocityInfo value = collision->CurrentVelocityValue();
    EXPECT_FLOAT_EQ(value.curveChangingFactor, 0.5f);
    EXPECT_FLOAT_EQ(value.maxVelocity, 200.0f);
    EXPECT_FALSE(value.velocityCurve.has_value());
    EXPECT_FLOAT_EQ(value.CalculateCurvedFactor(0.3f), 0.3f);  // no curves: the input itself

    // With curves switched off the values come from a per-level array. This template has none, so
    // the result is a zero velocity and a warning.
    collision->isUseCurveForValues = false;
    EXPECT_EQ(collision->CurrentVelocityValue().maxVelocity, 0.0f);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Velocity array for upgrade GroundCollision is empty!"));
}

// The curve holds the blend at the finish, so the current multiplier is the
// finish's whatever the level.
TEST_F(UpgradeManagerTest, AZeroDistanceMultiplierNormalisesToOne) {
    struct Case {
        float start, finish, expected;
        bool logged;
    };
    // 2 / 4 is an ordinary quotient of 0.5. 2 / 0 is infinite and 0 / 0 is not a number; both are
    // replaced by 1 and logged as an error.
    for (const Case c : {Case{2, 4, 0.5f, false}, Case{2, 0, 1, true}, Case{0, 0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.start << " / " << c.finish);
        // Without this a row would still see the error logged by the row before it.
        log->Clear();
        auto* upgrade = GameObject::Create("Velocity")->AddComponent<UpgradeVelocityIncreasing>();
        upgrade->startVelocityIncreasing.distanceMultiplier = c.start;
        upgrade->finishVelocityIncreasing.distanceMultiplier = c.finish;
        upgrade->distanceMultiplierCurve = AnimationCurve({Keyframe(0, 1), Keyframe(1, 1)});
        upgrade->summedDependentUpgradesLevel = 1;
        EXPECT_FLOAT_EQ(upgrade->DistanceNormalizeMultiplier(), c.expected);
        EXPECT_FLOAT_EQ(upgrade->DistanceNormalizeMultiplier(), c.expected);  // cached
        EXPECT_EQ(log->Contains(LogType::Error, "Distance normalisation is not finite, 1 is used"), c.logged);
    }
}

}  // namespace
