/*
 * Checks the player's bat collection: which bats are owned, which is current, what its boosters
 * give, how bats are bought or awarded, and when a badge is due. Money lives in a
 * StatisticsManager made by the fixture, while Make() builds the manager over a small catalogue,
 * with the notification controller on the same object. Owned bats and the current one are kept in
 * CustomPrefs. A test that needs a saved state therefore writes it before Make(), and checks what
 * was stored by reading the same keys afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/GameObject.h"
#include "progression/BitManager.h"
#include "progression/BitNotificationController.h"
#include "progression/GamePrefs.h"
#include "progression/StatisticsManager.h"
#include "screens/BitPopup.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class BitManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    }

    // Makes one catalogue entry as a component on an object of its own; boosters are optional and
    // given as whole percents.
    BitInfo* Bat(BitType type, BitUnlockType unlock, int coins, int gems,
                 std::vector<BitInfo::BitBoosterInfo> boosters = {}) {
        auto* info = GameObject::Create("Bat")->AddComponent<BitInfo>();
        info->type = type;
        info->unlockType = unlock;
        info->priceCoins = coins;
        info->priceGems = gems;
        info->boosterInfos = std::move(boosters);
        return info;
    }

    // The manager over a catalogue: the default bat, two coin bats, a gem bat.
    BitManager* Make() {
        GameObject* go = GameObject::Create("Bits");
        // The object stays inactive while it is put together, so the default type, the catalogue
        // and the controller are all in place when it first becomes active.
        go->SetActive(false);
        auto* bits = go->AddComponent<BitManager>();
        bits->defaultBitType = BitType::Bit;
        // Pan is listed twice, and lookups must ignore the second entry at 1 coin and 1 gem. The
        // buying test relies on this: a Pan takes 900 coins down to 400, the first entry's price
        // of 500.
        bits->rumblehornBitInfos = {
            Bat(BitType::Bit, BitUnlockType::Default, 0, 0,
                {{BitBoosterType::BitForce, 25}, {BitBoosterType::Rebound, 10}}),
            Bat(BitType::Pan, BitUnlockType::Coins, 500, 0), Bat(BitType::Fish, BitUnlockType::Coins, 800, 0),
            Bat(BitType::Guitar, BitUnlockType::Gems, 0, 50), Bat(BitType::Pan, BitUnlockType::Gems, 1, 1)};
        notifications = go->AddComponent<BitNotificationController>();
        bits->bitNotificationControllerInstance = notifications;
        go->SetActive(true);
        return bits;
    }

    StatisticsManager* statistics = nullptr;
    // Null until Make() has run.
    BitNotificationController* notifications = nullptr;
};

TEST_F(BitManagerTest, AFreshInstallOwnsExactlyTheDefaultBat) {
    BitManager* bits = Make();
    EXPECT_FALSE(CustomPrefs::HasKey(GamePrefs::RECEIVED_BIT_TYPES));
    // Asking for the owned bats is what writes the default list: the key is missing before this
    // call and holds [1] after it. The current bat differs, as it falls back to the default
    // without storing anything.
    EXPECT_EQ(bits->ReceivedBitTypes(), std::vector<BitType>{BitType::Bit});
    EXPECT_EQ(CustomPrefs::GetString(GamePrefs::RECEIVED_BIT_TYPES), "[1]");
    EXPECT_EQ(bits->CurrentBitType(), BitType::Bit);
    EXPECT_FALSE(CustomPrefs::HasKey(GamePrefs::CURRENT_BIT_TYPE));
    EXPECT_EQ(bits->GetBitInfo(BitType::Pan)->priceCoins, 500);  // the first entry of a type wins
    EXPECT_EQ(bits->GetBitInfo(BitType::Meat), nullptr);
}

TEST_F(BitManagerTest, StoredFormsAreReadBack) {
    // Bats are stored by number: 1 is Bit, 4 is Pan and 8 is Fish.
    CustomPrefs::SetString(GamePrefs::RECEIVED_BIT_TYPES, "[1,4,8]");
    CustomPrefs::SetInt(GamePrefs::CURRENT_BIT_TYPE, 8);
    BitManager* bits = Make();
    EXPECT_EQ(bits->ReceivedBitTypes(), (std::vector<BitType>{BitType::Bit, BitType::Pan, BitType::Fish}));
    EXPECT_EQ(bits->CurrentBitType(), BitType::Fish);
    int changed = 0;
    BitManager::OnBitChanged() += [&changed] { ++changed; };
    // Fish is already current, so this call raises no event; the count of one comes from the
    // change to Pan.
    bits->SetCurrentBitType(BitType::Fish);
    bits->SetCurrentBitType(BitType::Pan);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(CustomPrefs::GetInt(GamePrefs::CURRENT_BIT_TYPE), 4);
    // False takes the bat out of the owned list, and the shorter list is stored right away.
    bits->ChangeReceivedBitTypes(BitType::Pan, false);
    EXPECT_EQ(CustomPrefs::GetString(GamePrefs::RECEIVED_BIT_TYPES), "[1,8]");
}

TEST_F(BitManagerTest, AnUnreadableStoredListLeavesTheDefaultBat) {
    // Broken text, and a bat name this build does not know.
    for (const char* stored : {"[1,", "[\"NoSuchBat\"]"}) {
        SCOPED_TRACE(stored);
        CustomPrefs::SetString(GamePrefs::RECEIVED_BIT_TYPES, stored);
        BitManager* bits = Make();
        EXPECT_EQ(bits->ReceivedBitTypes(), std::vector<BitType>{BitType::Bit});
        EXPECT_TRUE(log->Contains(LogType::Warning, "Stored bats can't be read"));
        // Cleared so that the first text's warning can't satisfy the check for the second.
        log->Clear();
        // Removed at once, so the next round starts with a single manager reading the new text.
        GameObject::DestroyImmediate(bits->gameObject());
    }
}

TEST_F(BitManagerTest, BoostersOfTheCurrentBat) {
    BitManager* bits = Make();
    // A booster of 25 percent gives 1 + 25 / 100 = 1.25. One the bat lacks gives 1, which changes
    // nothing when multiplied in.
    EXPECT_FLOAT_EQ(bits->GetBoosterMultiplier(BitBoosterType::BitForce), 1.25f);
    EXPECT_FLOAT_EQ(bits->GetBoosterMultiplier(BitBoosterType::Rebound), 1.1f);
    EXPECT_FLOAT_EQ(bits->GetBoosterMultiplier(BitBoosterType::Velocity), 1.0f);
    EXPECT_TRUE(bits->IsBoosterAvailable(BitBoosterType::Rebound));
    EXPECT_FALSE(bits->IsBoosterAvailable(BitBoosterType::MoneyMagnet));
    // The percent counts as visible even for a booster the bat lacks, so it is the empty text that
    // leaves nothing to read.
    EXPECT_TRUE(bits->IsBoosterPercentVisible(BitBoosterType::Velocity));
    EXPECT_EQ(bits->GetBoosterText(BitBoosterType::Velocity), "");
}

TEST_F(BitManagerTest, BuyingWithCoinsAndGems) {
    BitManager* bits = Make();
    statistics->SetCoins(900);
    statistics->SetGems(40);
    int bought = 0;
    const Action<> callback = [&bought] { ++bought; };
    bits->BoughtBitWithCoins(BitType::Bit, callback);  // owned
    bits->BoughtBitWithCoins(BitType::Pan, callback);
    bits->BoughtBitWithCoins(BitType::Fish, callback);   // 400 left, 800 needed
    bits->BoughtBitWithGems(BitType::Guitar, callback);  // 40 of 50 gems
    // The callback runs for completed purchases alone. Of the four attempts just Pan goes through,
    // and the refused ones take no coins or gems.
    EXPECT_EQ(bought, 1);
    EXPECT_FLOAT_EQ(statistics->Coins(), 400);
    EXPECT_FLOAT_EQ(statistics->Gems(), 40);
    EXPECT_EQ(bits->ReceivedBitTypes(), (std::vector<BitType>{BitType::Bit, BitType::Pan}));
    EXPECT_TRUE(bits->IsNewBitReceived());
    // With 60 gems the same purchase passes: 60 - 50 leaves 10.
    statistics->SetGems(60);
    bits->BoughtBitWithGems(BitType::Guitar, callback);
    EXPECT_EQ(bought, 2);
    EXPECT_FLOAT_EQ(statistics->Gems(), 10);
    EXPECT_TRUE(bits->IsBitAvailable(BitType::Guitar));
    // Short of money, the player is told by the text popup (no popup templates here).
    EXPECT_TRUE(log->Contains(LogType::Error, "There is no popup prefab with type txt"));
}

TEST_F(BitManagerTest, LeagueRewardsBecomeCurrentAndOnlyNewOnesAreAnnounced) {
    BitManager* bits = Make();
    // The default bat is already owned, so winning it again queues no announcement.
    bits->ReceiveLeagueRewardBit(BitType::Bit);
    EXPECT_FALSE(bits->AreBitPopupsNeeded());
    bits->ReceiveLeagueRewardBit(BitType::Fish);
    bits->ReceiveLeagueRewardBit(BitType::Guitar);
    EXPECT_EQ(bits->CurrentBitType(), BitType::Guitar);
    ASSERT_TRUE(bits->AreBitPopupsNeeded());
    // Announcements go out in the order the bats were won, so Fish is shown first although Guitar,
    // won last, is already current.
    EXPECT_EQ(bits->CurrentShowingBitInfo()->type, BitType::Fish);
    // Stands in for the popup reporting that its bat was received, which moves the queue on to the
    // next one.
    BitPopup::OnBitReceived().Invoke();
    EXPECT_EQ(bits->CurrentShowingBitInfo()->type, BitType::Guitar);
    BitPopup::OnBitReceived().Invoke();
    EXPECT_FALSE(bits->AreBitPopupsNeeded());
    // None is accepted without effect: the current bat stays as it was.
    bits->ReceiveLeagueRewardBit(BitType::None);
    EXPECT_EQ(bits->CurrentBitType(), BitType::Guitar);
    // The announcements ask for the bat popup and then the coin popup (no popup templates here).
    EXPECT_TRUE(log->Contains(LogType::Error, "There is no popup prefab with type Bit"));
    EXPECT_TRUE(log->Contains(LogType::Error, "There is no popup prefab with type MoneyFlying"));
}

TEST_F(BitManagerTest, BadgeForANewlyAffordableCoinBat) {
    Make();
    statistics->SetCoins(900);
    EXPECT_TRUE(notifications->IsNeedShowBitNotification());
    notifications->SaveLastNotificationInfo();
    // 900 coins cover both Pan at 500 and Fish at 800, and the dearer price is the one remembered.
    // With 800 saved, the same 900 coins no longer call for a badge.
    EXPECT_EQ(notifications->LastCoinsPriceForNotification(), 800);
    EXPECT_EQ(CustomPrefs::GetInt("last_coins_price_for_notification"), 800);
    EXPECT_FALSE(notifications->IsNeedShowBitNotification());
    notifications->SetLastCoinsPriceForNotification(-1);  // never lowered
    EXPECT_EQ(notifications->LastCoinsPriceForNotification(), 800);
    statistics->SetGems(55);  // gems grew: the gem bat at 50 is marked for the shop
    statistics->AddGems(1);
    EXPECT_EQ(notifications->GemsPriceForBitsScrollItemsNotification(), 50);
    notifications->ClearLastScrollItemsNotification();
    // The fallback of -1 tells a stored zero from a key that is missing.
    EXPECT_EQ(CustomPrefs::GetInt("gems_price_for_scroll_items_notification", -1), 0);
}

}  // namespace
