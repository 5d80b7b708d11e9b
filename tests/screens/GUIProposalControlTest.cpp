/*
 * Checks the menu's offer slot and the stand-alone offer views: how they dress for an offer, count
 * down to the free chest, keep or drop the badge, and where a tap leads. The helpers set the
 * offer's conditions before the slot or view is made, since it dresses itself from them on its way
 * up. Later changes are pushed in by raising the managers' static events by hand, without waiting
 * for real time. Taps go through the engine, so buttons have to be settled and enabled first.
 */
#include <iterator>
#include <string>

#include "framework/CustomPrefs.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/resources/Template.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/time/DateTime.h"
#include "progression/ProposalManager.h"
#include "progression/ShopManager.h"
#include "screens/DailyGiftScreen.h"
#include "screens/GUICoinsMultiplierProposal.h"
#include "screens/GUIDailyGiftProposal.h"
#include "screens/GUIFreeChestProposal.h"
#include "screens/GUIProposalControl.h"
#include "support/GuiInput.h"
#include "tests/screens/MenuOffersFixture.h"
#include "world/ParticleSystemHandler.h"

namespace {

using M = MenuScreenProposalType;

class GUIProposalControlTest : public screenstest::MenuOffersFixture {
protected:
    // The slot offers `type` as the manager's fallback; nothing else is due.
    GUIProposalControl* ShowSlotOffering(M type) {
        // Set before the menu is shown, because the slot picks its offer then. Today's date as the
        // last gift keeps the daily gift from taking the slot. The result is null if the menu did
        // not come up, so callers assert on it.
        proposals->defaultMenuScreenProposalType = type;
        gifts->SetLastDailyGiftDate(engine::DateTime::Now());
        MenuScreen* menu = ShowMenu();
        return menu ? menu->ProposalControl() : nullptr;
    }

    // The free chest counts down from `seconds` (the shell's load step starts it).
    void StartChestCountdown(float seconds) {
        // The time left is the interval less the time since the last chest. For 3725 the last
        // chest is dated 275 s ago, and 4000 - 275 leaves 3725. Keep `seconds` below 4000, or the
        // last chest would lie in the future.
        proposals->secondsBetweenFreeChestProposals = 4000.0f;
        CustomPrefs::SetDateTime(ProposalManager::LastFreeChestTimeKey,
                                 engine::DateTime::Now().AddSeconds(seconds - 4000.0));
        GameManager::OnGamePreLoad().Invoke();
    }

    // Looks at the label's own switch, so a hidden parent does not change the answer.
    static bool Shown(const engine::Ref<SpriteTextMesh>& label) { return label->gameObject()->activeSelf(); }

    // A stand-alone offer view from the game's templates, in the middle of the GUI.
    template <class T>
    T* MakeView(const char* name) {
        // Null when the template or the component is not there; the tests assert on it. The view
        // is parented to the GUI root, not to a screen, so it does not depend on the menu being
        // up.
        T* view = engine::Instantiate<T>(std::string("GUI/Screens/") + name);
        if (!view) return nullptr;
        view->transform()->SetParent(gui->transform(), false);
        view->transform()->SetLocalPosition({0.0f, 0.0f, -100.0f});
        engine->RunFrames(1);  // its first frame dresses it
        return view;
    }
};

// 3725 s is 1 hour, 2 minutes and 5 seconds. Whole days are dropped, not carried into the hours:
// 25 hours read "01:00:00".
TEST_F(GUIProposalControlTest, CountdownShowsTheDayPartAsTwoDigitGroups) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"}, {25 * 3600, "01:00:00"}, {59, "00:00:59"}, {0, "00:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(GUIProposalControl::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(GUIProposalControlTest, FreeChestCountsDownThenOpensWithItsBadge) {
    GUIProposalControl* slot = ShowSlotOffering(M::FreeChest);
    ASSERT_NE(slot, nullptr);
    StartChestCountdown(3725.0f);
    ASSERT_FALSE(proposals->IsFreeChestAvailable());
    // Raised by hand so that the label gets an exact number, whatever the running countdown has
    // reached.
    ProposalManager::OnFreeChestTimerTimeChange().Invoke(3725);

    // During the countdown the button is off and the caption is split over two labels, the heading
    // and the time. Once the chest is ready the single label replaces the heading and the button
    // comes on.
    EXPECT_FALSE(slot->proposalButton->enabled());
    EXPECT_EQ(slot->buttonBottomLabel->Text(), "01:02:05");
    EXPECT_EQ(slot->buttonTopLabel->Text(), "Free chest in");
    EXPECT_TRUE(Shown(slot->buttonTopLabel));
    EXPECT_TRUE(Shown(slot->buttonBottomLabel));
    EXPECT_FALSE(Shown(slot->buttonLabel));
    EXPECT_EQ(slot->iconSprite->spriteName(), "chest");

    // Looking at it hides its badge until the chest is ready.
    slot->IconButton_OnClick();
    EXPECT_FALSE(slot->notificationLayouter->activeSelf());
    // The event alone makes the slot ready, though the real countdown has not run out. The badge
    // hidden by the look above comes back, because the chest is news again.
    ProposalManager::OnFreeChestStateChange().Invoke(true);
    EXPECT_TRUE(slot->proposalButton->enabled());
    EXPECT_TRUE(Shown(slot->buttonLabel));
    EXPECT_FALSE(Shown(slot->buttonTopLabel));
    EXPECT_TRUE(slot->notificationLayouter->activeSelf());
    // The click had the offer remembered as seen; it has to be forgotten here, or the badge would
    // stay hidden.
    EXPECT_EQ(proposals->LastMenuProposalType(), M::None);

    int clicks = 0;
    GUIProposalControl::OnFreeChestClicked() += [&] { ++clicks; };
    Settle();  // the opened slot shows its button
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->proposalButton.get()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GUIProposalControlTest, OfferDressingAndBadgeFollowWhatThePlayerHasOpened) {
    // X2Coins: the badge goes once the slot was opened and stays away on re-dressing.
    GUIProposalControl* slot = ShowSlotOffering(M::X2Coins);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->notificationLayouter->activeSelf());
    EXPECT_EQ(slot->descriptionTopLabel->Text(), "Double coins");
    EXPECT_EQ(slot->iconSprite->spriteName(), "coin");
    slot->IconButton_OnClick();
    EXPECT_FALSE(slot->notificationLayouter->activeSelf());
    // Both events make the slot dress itself again. Neither may bring back a badge the player has
    // already dismissed.
    ShopManager::OnPurchasesRestored().Invoke();
    GameManager::OnGameSuspend().Invoke(false, false, engine::TimeSpan());
    EXPECT_FALSE(slot->notificationLayouter->activeSelf());
    Settle();
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->proposalButton.get()));
    Settle();
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::Menu);  // nothing to open
}

TEST_F(GUIProposalControlTest, DailyGiftKeepsItsBadgeAndOpensTheCalendarOverTheStackedMenu) {
    proposals->basicProposalsAvailabilityInfos = {{M::DailyGift, 1, 1}};
    // Two days since the last gift makes a new one due, so the slot must choose it over the
    // fallback offer.
    gifts->SetLastDailyGiftDate(engine::DateTime::Now().AddDays(-2));
    // Held by a reference that turns null on destruction, so the end of the test can tell a menu
    // that was kept and switched off from one that was destroyed.
    const engine::Ref<MenuScreen> menu(ShowMenu());
    ASSERT_NE(menu, nullptr);
    GUIProposalControl* slot = menu->ProposalControl();
    ASSERT_EQ(slot->CurrentMenuProposalType(), M::DailyGift);
    slot->IconButton_OnClick();
    ShopManager::OnAllProductsReceived().Invoke();
    // Unlike the double coins offer, the gift keeps its badge after the slot was opened and
    // dressed again.
    EXPECT_TRUE(slot->notificationLayouter->activeSelf());
    EXPECT_EQ(slot->descriptionTopLabel->Text(), "Daily gift");

    Settle();
    ASSERT_TRUE(slot->IsVisible());
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->proposalButton.get()));
    // Allows three settling spans, since the menu has to leave before the calendar has fully come
    // in.
    engine->RunFrames(3 * kSettleFrames);
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::DailyGift);
    ASSERT_NE(menu, nullptr);  // kept for the way back
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(GUIProposalControlTest, NothingChangesWhileProposalsAreNotOpenYet) {
    // Must come before the menu is shown, so that the slot starts with proposals closed.
    tutorials->SetIsUpgradeTutorialFinished(false);
    GUIProposalControl* slot = ShowSlotOffering(M::X2Coins);
    ASSERT_NE(slot, nullptr);
    ASSERT_FALSE(proposals->IsMenuScreenProposalsAvailable());
    const std::string icon = slot->iconSprite->spriteName();
    // Each of these events would change an open slot: the first would turn the button off and the
    // second would write "01:02:05" into the bottom label. With proposals closed, the button,
    // labels and icon must stay as the template made them.
    ProposalManager::OnFreeChestStateChange().Invoke(false);
    ProposalManager::OnFreeChestTimerTimeChange().Invoke(3725);
    ShopManager::OnPurchasesRestored().Invoke();
    EXPECT_TRUE(slot->proposalButton->enabled());
    EXPECT_EQ(slot->descriptionTopLabel->Text(), "");
    EXPECT_EQ(slot->buttonBottomLabel->Text(), "");
    EXPECT_EQ(slot->iconSprite->spriteName(), icon);
    EXPECT_FALSE(slot->notificationLayouter->activeSelf());
}

TEST_F(GUIProposalControlTest, EachOfferPlaysOnlyItsOwnAnimation) {
    const struct {
        M type;
        const char* object;
        const char* animation;
    } cases[] = {{M::DailyGift, "Gift", "idle"},
                 {M::FreeChest, "Chest", "idle"},
                 {M::X2Coins, "Coins", "spin"},
                 {M::Subscription, "Gems", "shine"}};
    GUIProposalControl* slot = ShowSlotOffering(M::X2Coins);
    ASSERT_NE(slot, nullptr);
    // Ties the table to the template: an animation added there without a row here fails at this
    // line.
    ASSERT_EQ(slot->proposalAnimations.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        proposals->defaultMenuScreenProposalType = c.type;
        // Changing the fallback does nothing to the slot by itself; it picks the new offer up on
        // refresh.
        slot->Refresh();
        ASSERT_EQ(slot->CurrentMenuProposalType(), c.type);
        for (const auto& animation : slot->proposalAnimations) {
            const bool own = animation->gameObject()->name() == c.object;
            // The animations are told apart by object name. The others must be switched off, not
            // just stopped, or two offers' pictures would show together.
            EXPECT_EQ(animation->gameObject()->activeSelf(), own) << animation->gameObject()->name();
            if (own) {
                EXPECT_EQ(animation->AnimationName(), c.animation);
            }
        }
    }
}

TEST_F(GUIProposalControlTest, FreeChestViewCountsDownThenOpensItsOwnWay) {
    // Started before the view is made, because the view reads the chest's state in its first
    // frame.
    StartChestCountdown(3725.0f);
    auto* view = MakeView<GUIFreeChestProposal>("FreeChestProposal");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->proposalMainButton->enabled());
    EXPECT_FALSE(view->activeChestLayouter->activeSelf());
    EXPECT_TRUE(view->notActiveChestLayouter->activeSelf());
    EXPECT_EQ(view->timerLabel->Text(), "01:02:05");
    ProposalManager::OnFreeChestTimerTimeChange().Invoke(59);
    EXPECT_EQ(view->timerLabel->Text(), "00:00:59");

    ProposalManager::OnFreeChestStateChange().Invoke(true);
    EXPECT_TRUE(view->activeChestLayouter->activeSelf());
    EXPECT_FALSE(view->notActiveChestLayouter->activeSelf());
    int own = 0;
    int slots = 0;
    // The view and the slot have separate events of the same name. Listening to both shows that a
    // tap on the view raises its own and leaves the slot's alone.
    GUIFreeChestProposal::OnFreeChestClicked() += [&] { ++own; };
    GUIProposalControl::OnFreeChestClicked() += [&] { ++slots; };
    ASSERT_TRUE(testsupport::TapItem(*engine, view->proposalMainButton.get()));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(slots, 0);  // the roulette opens from the menu's slot only
}

TEST_F(GUIProposalControlTest, FreeChestViewRestsBetweenItsChestsPlays) {
    auto* view = MakeView<GUIFreeChestProposal>("FreeChestProposal");
    ASSERT_NE(view, nullptr);
    // No countdown was started, so the chest is ready from the beginning and its animation plays.
    ASSERT_TRUE(view->proposalMainButton->enabled());
    int plays = 0;
    view->chestAnimation->state()->Complete += [&](engine::TrackEntry*) { ++plays; };
    // A 1 s play, then each pause of 1.5 s before the next: plays end at 1 s and 3.5 s.
    engine->RunFrames(5 * 60);
    // The third play would start at 5 s and end at 6 s, so a run of 5 s holds two complete ones.
    // Without the pauses there would be about five.
    EXPECT_EQ(plays, 2);
}

TEST_F(GUIProposalControlTest, GiftViewShinesAndOpensTheCalendarOverTheStackedMenu) {
    const engine::Ref<MenuScreen> menu(ShowMenu());
    ASSERT_NE(menu, nullptr);
    auto* view = MakeView<GUIDailyGiftProposal>("DailyGiftProposal");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->ShineEffect(), nullptr);
    // The effect has to be running after the view's first frame, with no call from outside.
    EXPECT_TRUE(view->ShineEffect()->IsPlaying());
    ASSERT_TRUE(testsupport::TapItem(*engine, view->proposalMainButton.get()));
    engine->RunFrames(3 * kSettleFrames);
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::DailyGift);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(GUIProposalControlTest, CoinsMultiplierViewOpensNothing) {
    // Puts a screen up first, so that a tap that opened something would change the last active
    // type.
    ShowMenu();
    auto* view = MakeView<GUICoinsMultiplierProposal>("CoinsMultiplierProposal");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::TapItem(*engine, view->proposalMainButton.get()));
    Settle();
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::Menu);
    EXPECT_FALSE(popups->IsAnyPopupActive());
}

}  // namespace
