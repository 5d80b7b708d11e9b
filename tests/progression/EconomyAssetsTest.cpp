/*
 * Loads the progression assets from the game's own assets folder, in place of test data, and
 * checks that their contents hold together. The tests instantiate a manager from its template and
 * walk through its lists, looking at missions, shop items, gifts, roulette odds, upgrade prices
 * and mission texts. A change to an asset can therefore fail here without any change in code. The
 * fixture makes a StatisticsManager before a manager is loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "SourcePaths.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "progression/GiftManager.h"
#include "progression/MissionsManager.h"
#include "progression/RouletteManager.h"
#include "progression/ShopItemSubscription.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class EconomyAssetsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_SOURCE_DIR "/assets");
        GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    }
};

TEST_F(EconomyAssetsTest, TheGamesFourManagersLoad) {
    auto* missions = Instantiate<MissionsManager>("Progression/MissionsManager");
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(missions->GetMissionGenerator(), nullptr);
    // A set drops repeats, so the comparison below proves that these types and no others occur,
    // not how many missions there are of each.
    std::set<MissionType> types;
    for (const auto& m : missions->allMissions) {
        ASSERT_TRUE(m);
        types.insert(m->Type());
        EXPECT_GT(m->NeededValue(), 0.0f) << EnumToString(m->Type());
    }
    EXPECT_EQ(types, (std::set<MissionType>{MissionType::Marathon, MissionType::SealHunt, MissionType::WalrusesHunt,
                                            MissionType::PenguinHunt, MissionType::ComboGod, MissionType::Combinator,
                                            MissionType::Catapultator, MissionType::LuckyNumberPenguin,
                                            MissionType::IBelieveICanFly, MissionType::Zephyrkin,
                                            MissionType::BouncyPengui, MissionType::LuckyChance,
                                            MissionType::ForFoodFishes, MissionType::Snowmania, MissionType::Subzero}));
    EXPECT_EQ(missions->minMatchesForDailyMissions, 3);

    auto* shop = Instantiate<ShopManager>("Progression/ShopManager");
    ASSERT_NE(shop, nullptr);
    int subscriptions = 0;
    for (const auto& item : shop->AvailableInApps()) {
        ASSERT_TRUE(item);
        // The comparison adds 1 for a subscription and 0 for other items.
        subscriptions += dynamic_cast<ShopItemSubscription*>(item.get()) != nullptr;
    }
    EXPECT_EQ(subscriptions, 3);
    for (ShopItemType t : {ShopItemType::CoinsSmall, ShopItemType::GemsLargeSale, ShopItemType::DoubleCoins,
                           ShopItemType::NoAds, ShopItemType::SubscriptionYearly})
        EXPECT_NE(shop->ShopItemByType(t), nullptr) << EnumToString(t);

    auto* gifts = Instantiate<GiftManager>("Progression/GiftManager");
    ASSERT_NE(gifts, nullptr);
    ASSERT_EQ(gifts->giftsSequences.size(), 2u);
    for (const auto& sequence : gifts->giftsSequences) {
        ASSERT_EQ(sequence.internalList.size(), 15u);
        // Cells are counted from 0, so these are the 3rd, 7th, 11th and 15th: a chest in every
        // fourth cell, the last one included.
        for (int day : {2, 6, 10, 14}) EXPECT_EQ(sequence.internalList[day], DailyGiftCellType::Chest);
    }

    auto* roulette = Instantiate<RouletteManager>("Progression/RouletteManager");
    ASSERT_NE(roulette, nullptr);
    const auto& weights = roulette->CommonWeightsInfo();
    // Has to stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(weights.empty());
    float jackpots = 0.0f;
    for (const auto& entry : roulette->commonRewards)
        if (entry.type == RouletteRewardType::CoinsJackpot || entry.type == RouletteRewardType::GemsJackpot)
            jackpots += entry.CalculateWeight();
    // The last entry's weight is used as the total of the whole wheel, as in a running sum. With a
    // total of 200 the jackpots together could weigh at most 10.
    EXPECT_LE(jackpots, weights.back().weight / 20.0f);  // at most one spin in twenty
}

// Every menu upgrade's next level costs more than the last, and by little
// enough that a mission's reward, fixed when its set is drawn, still covers
// half the next price after a day of purchases.
TEST_F(EconomyAssetsTest, MenuUpgradePricesRiseGentlyLevelByLevel) {
    auto* upgrades = Instantiate<UpgradeManager>("Progression/UpgradeManager");
    ASSERT_NE(upgrades, nullptr);
    ASSERT_FALSE(upgrades->MenuUpgradesOrder().empty());
    for (UpgradeType type : upgrades->MenuUpgradesOrder()) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        ASSERT_NE(info, nullptr) << EnumToString(type);
        EXPECT_GE(info->MaxLevel(), 15) << EnumToString(type);
        // Zero marks that there is no earlier price: the first one just has to be positive, and
        // the growth limit is skipped for it.
        float last = 0.0f;
        // The top level is left out, as there is no further level to price. With 15 levels, the
        // levels from 1 to 14 are checked.
        for (int level = 1; level < info->MaxLevel(); ++level) {
            info->SetLevel(level);
            const float price = info->CurrentPrice();
            EXPECT_GT(price, last) << EnumToString(type) << " level " << level;
            if (last > 0.0f) {
                // A step may add at most a fifth: after a price of 100 the next must be above 100
                // and no more than 120.
                EXPECT_LE(price, last * 1.2f) << EnumToString(type) << " level " << level;
            }
            last = price;
        }
    }
}

// A mission's text says what its counting does: only a mission counted anew
// every run speaks of one run, and the ideal kicks' mission of kicks.
TEST_F(EconomyAssetsTest, MissionTextsSayWhatIsCounted) {
    std::map<std::string, std::string> english;
    std::ifstream file(GAME_SOURCE_DIR "/assets/texts/localization_english.csv");
    ASSERT_TRUE(file.good());
    for (std::string line; std::getline(file, line);) {
        // The key ends at the first pair of commas and the rest of the line is the text, so later
        // commas stay in it. Lines without the pair are skipped.
        const auto comma = line.find(",,");
        if (comma != std::string::npos) english[line.substr(0, comma)] = line.substr(comma + 2);
    }
    auto* missions = Instantiate<MissionsManager>("Progression/MissionsManager");
    ASSERT_NE(missions, nullptr);
    for (const auto& m : missions->allMissions) {
        // Looking up a key that is not in the map yields an empty string, so the check below
        // catches a missing text as well as a blank one.
        const std::string text = english[m->missionDescriptionKey];
        SCOPED_TRACE(std::string(EnumToString(m->Type())) + ": " + text);
        ASSERT_FALSE(text.empty());
        const bool oneRun = text.find("one run") != std::string::npos || text.find("in a run") != std::string::npos;
        // The rule is checked in one direction: a mission counted in one run may leave that out of
        // its text without failing here.
        if (oneRun) {
            EXPECT_TRUE(m->IsOneMatchMission());
        }
        if (m->Type() == MissionType::Catapultator) {
            // The search is case-sensitive, so the word needs its capital letter.
            EXPECT_NE(text.find("Kick"), std::string::npos);
        }
    }
}

}  // namespace
