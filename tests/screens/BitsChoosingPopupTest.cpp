/*
 * Opens the bat list and the new-bat popup through the popup manager, taps their buttons as a
 * player would and checks the effect on the chosen bat, the coins and gems, the analytics events
 * and the popups themselves. Most tests go through ShowList, which opens the list and waits for it
 * to settle, then TapRow, which scrolls to a bat and taps it. The newBits counter, fed by the
 * list's selection event, tells a newly gained bat from one that was merely chosen again.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "platform/input/UIItem.h"
#include "progression/BitInfo.h"
#include "progression/BitManager.h"
#include "screens/BitPopup.h"
#include "screens/BitsChoosingPopup.h"
#include "screens/GUIScrollCoinsItem.h"
#include "screens/GUIScrollItem.h"
#include "screens/GUIScrollLeagueItem.h"
#include "screens/GUIScrollSubscriptionItem.h"
#include "support/GuiInput.h"
#include "tests/screens/MenuOffersFixture.h"
#include "world/ParticleSystemHandler.h"

namespace {

using B = BitType;

// Adds a way to open the list, tap a bat and count events to the menu fixture, which supplies the
// popups, bats and statistics.
class BitsChoosingPopupTest : public screenstest::MenuOffersFixture {
protected:
    void SetUp() override {
        MenuOffersFixture::SetUp();
        engine::Debug::SetDebugBuild(false);  // analytics leave release builds only
        // Counts selections of new bats for the whole test, so later checks compare with a running
        // total.
        BitsChoosingPopup::OnNewBitSelected() += [this] { ++newBits; };
    }

    // Returns the popup opened last, or null when none is active or it is of another type. Callers
    // must check it before use.
    BitsChoosingPopup* ShowList() {
        popups->ShowPopup(GUIPopupType::BitsChoosingPopup);
        Settle();
        return popups->ActivePopups().empty() ? nullptr
                                              : dynamic_cast<BitsChoosingPopup*>(popups->ActivePopups().back().get());
    }

    // Scrolls the row into the window and taps it.
    bool TapRow(BitsChoosingPopup* popup, B type) {
        // A bat without a row gives false, the same answer as a tap that did not succeed.
        GUIScrollItem* row = popup->ItemByType(type);
        if (!row) return false;
        engine::Transform* content = popup->scrollView->contentContainer.get();
        engine::Vector3 p = content->localPosition();
        // Moves the content by the row's own offset in the opposite direction: a row at x 400 puts
        // the content at -400, which brings the row to the container's origin. The other axes keep
        // their values.
        p.x = -row->transform()->localPosition().x;
        content->SetLocalPosition(p);
        return testsupport::TapItem(*engine, row->mainButton.get());
    }

    // Matches the exact event name over all recorded events, so a test that taps several times
    // sees the sum.
    static long Count(const char* name) {
        const auto events = engine::Analytics::RecordedEvents();
        return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; });
    }

    int newBits = 0;
};

// The percent keeps a decimal only when it has one: 12.5 stays 12.5 while 15.0 becomes 15. With
// the percent hidden, the plus sign goes too and only the coloured name is left.
TEST_F(BitsChoosingPopupTest, BoosterLinesShowThePercentThenTheColouredName) {
    const struct {
        float percent;
        bool visible;
        const char* text;
    } cases[] = {{12.5f, true, "+ 12.5% ^C56ceffffSpeed"},
                 {15.0f, true, "+ 15% ^C56ceffffSpeed"},
                 {15.0f, false, "^C56ceffffSpeed"}};
    for (const auto& c : cases) EXPECT_EQ(GUIScrollItem::BoosterText("Speed", c.percent, c.visible), c.text);

    BitsChoosingPopup* popup = ShowList();
    ASSERT_NE(popup, nullptr);
    // The first bat has no boosters, the epic hammer three: spare lines fold away.
    for (B type : {B::Bit, B::ThorHammerEpic, B::Shovel}) {
        SCOPED_TRACE(engine::EnumToString(type));
        GUIScrollItem* row = popup->ItemByType(type);
        ASSERT_NE(row, nullptr);
        // The number of lines expected comes from the bat's own data, so the test follows changes
        // to its boosters.
        const std::size_t boosters = bits->GetBitInfo(type)->boosterInfos.size();
        for (std::size_t i = 0; i < row->boosterLabels.size(); ++i) {
            const auto& label = row->boosterLabels[i].boosterLabel;
            // Labels fill from the front: with three boosters, indices 0 to 2 are active and the
            // rest are off. With none, all are off.
            EXPECT_EQ(label->gameObject()->activeSelf(), i < boosters) << i;
            if (i < boosters) {
                EXPECT_NE(label->Text().find("^C56ceff"), std::string::npos);
            }
        }
    }
}

TEST_F(BitsChoosingPopupTest, EveryBatIsListedAndTheVideoBatWithTheCoinsRow) {
    BitsChoosingPopup* popup = ShowList();
    ASSERT_NE(popup, nullptr);
    for (B type : popup->bitsPriority) EXPECT_NE(popup->ItemByType(type), nullptr) << engine::EnumToString(type);
    // The loop above would also pass on an empty list, so the size is pinned. Adding a bat to the
    // list means changing this number.
    EXPECT_EQ(popup->bitsPriority.size(), 19u);
    EXPECT_NE(dynamic_cast<GUIScrollCoinsItem*>(popup->ItemByType(B::BatThorns)), nullptr);
    // Before any tap the selection is already on the bat in use.
    EXPECT_EQ(popup->SelectedItem(), popup->ItemByType(B::Bit));
    EXPECT_GT(popup->ScrollLength(), 1.0f);
    EXPECT_EQ(Count("bats_menu_enter"), 1);
}

// Tapping the bat already in use counts as no choice: no event and no new bat. The popup still
// plays the row's effect, blocks further touches and closes by itself.
TEST_F(BitsChoosingPopupTest, TheCurrentBatAgainSendsNothingAndClosesAfterTheDelay) {
    BitsChoosingPopup* popup = ShowList();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(TapRow(popup, B::Bit));
    EXPECT_EQ(Count("bats_choose"), 0);
    EXPECT_EQ(newBits, 0);
    EXPECT_TRUE(popup->hideTouchBlocker->activeSelf());
    ASSERT_NE(popup->ItemByType(B::Bit)->IdleEffect(), nullptr);
    EXPECT_TRUE(popup->ItemByType(B::Bit)->IdleEffect()->IsPlaying());
    // Stops five frames short of the delay, so a one-second delay would run 55 frames and find the
    // popup still open. The settling after it covers the rest of the delay and the closing.
    engine->RunFrames(static_cast<int>(popup->hideDelay * 60.0f) - 5);
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::BitsChoosingPopup));
    Settle();
    EXPECT_FALSE(popups->IsPopupActive(GUIPopupType::BitsChoosingPopup));
}

TEST_F(BitsChoosingPopupTest, TheSubscriptionOfferPlaysItsButtonAgainAfterEachPause) {
    BitsChoosingPopup* popup = ShowList();
    ASSERT_NE(popup, nullptr);
    auto* row = dynamic_cast<GUIScrollSubscriptionItem*>(popup->ItemByType(B::SuperArm));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->buttonAnimation, nullptr);
    ASSERT_NE(row->buttonAnimation->state(), nullptr);
    int plays = 0;
    // Counts finished plays, not starts, so a play still under way is not included.
    row->buttonAnimation->state()->Complete += [&](engine::TrackEntry*) { ++plays; };
    row->UpdateUniqueLabels(true);
    EXPECT_TRUE(row->buttonAnimation->gameObject()->activeInHierarchy());
    // 0.8 s plays with 2 s between them: the second ends at 3.6 s.
    engine->RunFrames(4 * 60);
    // The first play ends at 0.8 s, and the second runs from 2.8 to 3.6 s. A third would start
    // only at 5.6 s, so four seconds hold exactly two.
    EXPECT_EQ(plays, 2);
    // A replay still waiting when the row goes does nothing.
    engine::Object::Destroy(row->gameObject());
    // Carries the time to 7 s, beyond the 6.4 s at which a third play would have ended, so an
    // unchanged count shows that the waiting replay did not run.
    engine->RunFrames(3 * 60);
    EXPECT_EQ(plays, 2);
}

// The balances carry over from one case to the next. Pan takes 2500 coins and leaves 97500;
// Flamingo then takes 60 gems and leaves those coins alone, so its row expects 97500 coins and 40
// gems.
TEST_F(BitsChoosingPopupTest, CoinAndGemBatsAreBoughtSelectedAndHandedToTheBear) {
    statistics->SetCoins(100000.0f);
    statistics->SetGems(100.0f);
    const struct {
        B type;
        float coins;
        float gems;
    } cases[] = {{B::Pan, 100000.0f - 2500.0f, 100.0f}, {B::Flamingo, 100000.0f - 2500.0f, 40.0f}};
    int bought = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        BitsChoosingPopup* popup = ShowList();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(TapRow(popup, c.type));
        EXPECT_EQ(bits->CurrentBitType(), c.type);
        EXPECT_TRUE(bits->IsBitAvailable(c.type));
        EXPECT_FLOAT_EQ(statistics->Coins(), c.coins);
        EXPECT_FLOAT_EQ(statistics->Gems(), c.gems);
        // Each purchase raises the selection event once. The same total is then expected of the
        // analytics event, so a purchase that sends it twice fails on the first bat.
        EXPECT_EQ(newBits, ++bought);
        EXPECT_FALSE(bits->IsNewBitReceived()) << "the bear took it";
        EXPECT_EQ(Count("bats_choose"), bought);
        // Gives the list time to close by itself before the next case opens it, because ShowList
        // takes the last active popup.
        engine->RunFrames(3 * kSettleFrames);
    }
}

TEST_F(BitsChoosingPopupTest, TheVideoBatIsNeverFreeAndALockedLeagueRowCannotBeTapped) {
    statistics->SetCoins(100000.0f);
    BitsChoosingPopup* popup = ShowList();
    ASSERT_NE(popup, nullptr);
    // The result of the tap does not matter here: tapped or not, the bat must stay unavailable and
    // the coins untouched, though there are plenty of them.
    TapRow(popup, B::BatThorns);
    EXPECT_FALSE(bits->IsBitAvailable(B::BatThorns));
    EXPECT_FLOAT_EQ(statistics->Coins(), 100000.0f);

    GUIScrollItem* league = popup->ItemByType(B::ThorHammer);
    ASSERT_NE(dynamic_cast<GUIScrollLeagueItem*>(league), nullptr);
    EXPECT_FALSE(league->mainButton->enabled());
    EXPECT_TRUE(dynamic_cast<GUIScrollLeagueItem*>(league)->distanceLayouterObject->activeSelf());
    popup->Hide();
    Settle();

    // Grants the bat while the list is closed. The list is then opened again and the row looked up
    // anew, so the test sees the state after the grant.
    bits->ChangeReceivedBitTypes(B::ThorHammer, true);
    popup = ShowList();
    ASSERT_TRUE(popup->ItemByType(B::ThorHammer)->mainButton->enabled());
    ASSERT_TRUE(TapRow(popup, B::ThorHammer));
    EXPECT_EQ(bits->CurrentBitType(), B::ThorHammer);
    // Choosing a bat already received makes it current but is not a new selection, unlike the
    // purchases in the test before.
    EXPECT_EQ(newBits, 0);
}

TEST_F(BitsChoosingPopupTest, TheNewBatPopupClaimsOnceAndTheNextQueuedBatOpensAnew) {
    statistics->SetMaxDistance(1234.9f);
    // Two rewards wait at once, and only the first may show: the second has to wait for the first
    // to be claimed.
    bits->ReceiveLeagueRewardBit(B::ThorHammer);
    bits->ReceiveLeagueRewardBit(B::IceCream);
    popups->ShowPopup(GUIPopupType::Bit);
    Settle();
    ASSERT_TRUE(popups->IsPopupActive(GUIPopupType::Bit));
    // Held through a Ref because the popup is gone by the end of the test: the Ref then compares
    // equal to null, where a plain pointer would dangle.
    engine::Ref<BitPopup> first(dynamic_cast<BitPopup*>(popups->ActivePopups().back().get()));
    ASSERT_NE(first, nullptr);
    // The best distance is cut to whole metres, so 1234.9 reads 1234.
    EXPECT_EQ(first->topLabel->Text(), "Best distance 1234 m");
    EXPECT_EQ(first->bitSprite->spriteName(), "bat_ThorHammer");
    int received = 0;
    BitPopup::OnBitReceived() += [&] { ++received; };
    ASSERT_TRUE(testsupport::TapItem(*engine, first->claimButton.get()));
    // A second tap straight after the first must not claim again: received stays at 1, and the
    // queued bat is not claimed along with it.
    testsupport::TapItem(*engine, first->claimButton.get());
    engine->RunFrames(3 * kSettleFrames);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(first, nullptr);
    // Nothing here asks for the second popup: it opens once the first has closed, as a new popup
    // with the next bat's picture.
    ASSERT_TRUE(popups->IsPopupActive(GUIPopupType::Bit));
    auto* next = dynamic_cast<BitPopup*>(popups->ActivePopups().back().get());
    EXPECT_EQ(next->bitSprite->spriteName(), "bat_IceCream");
}

}  // namespace
