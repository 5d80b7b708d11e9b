/*
 * Runs the menu screen end to end: starting a run, opening popups, buying or taking upgrade
 * levels, the upgrade tutorial, collapsing slots and the daily subscriber reward. SetUp builds a
 * small world of managers and a level, and a test then sets prices, coins, free levels or tutorial
 * flags before ShowMenu, because the menu chooses its open slot and fills its labels from them.
 * After that the tests tap buttons or raise events, let frames run until the animations end, and
 * read the outcome from the slots, the statistics and the screen and popup managers.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "progression/BitManager.h"
#include "progression/SubscriptionManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/MenuScreen.h"
#include "screens/SubscriptionPopups.h"
#include "support/GuiInput.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

using S = GUIScreenType;

// The game's menu over the shell, a level with a stand-in penguin and bear,
// the game's upgrades and a stand-in run screen.
class MenuScreenTest : public screenstest::GameGuiFixture {
protected:
    // The base fixture comes first, since the screens, popups and statistics used here belong to
    // it. The level must have both characters before a run can start: the test that clears the
    // beating one stays in the menu.
    void SetUp() override {
        GameGuiFixture::SetUp();
        UseScreens({"GUI/Screens/MenuScreen", "Screens/Game"});
        UsePopups({"GUI/Popups/SettingsPopup", "GUI/Popups/BitsChoosingPopup"});
        upgrades = engine::Instantiate<UpgradeManager>("Progression/UpgradeManager");
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        levels->currentLevel = level;
        level->currentFlyingCharacter = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentBeatingCharacter = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        bits = engine::GameObject::Create("Bits")->AddComponent<BitManager>();
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        // Keeps the upgrade tutorial out of the way, as it would lock the slots that are not its
        // target. The tutorial test turns this back.
        tutorials->SetIsUpgradeTutorialFinished(true);
        GameManager::OnGameStart() += [this] { ++starts; };
        // The shell holds the GUI lock from its first frame until start-up ends.
        engine->RunFrames(1);
        GUIManager::InputEnable(shell);
    }

    // Settles before the lookup, so that callers get a menu whose show animation is over and whose
    // buttons can be tapped.
    MenuScreen* ShowMenu() {
        screens->ShowScreen(S::Menu);
        Settle();
        return screens->ScreenByType<MenuScreen>(S::Menu);
    }

    GUIUpgradeControl* Slot(MenuScreen* menu, std::size_t i) const {
        return dynamic_cast<GUIUpgradeControl*>(menu->MovingMenuControls().at(i).get());
    }

    // The first menu upgrade priced from a table: level 1 costs `price`, level 2 costs 40.
    UpgradeInfo* PriceFirstUpgrade(float price) {
        // The table is indexed by the current level, so the leading 0 only fills the place of
        // level 0. Call this before ShowMenu: changing the table does not itself redraw a label
        // that is already shown.
        UpgradeInfo* info = upgrades->GetUpgradeInfo(upgrades->MenuUpgradesOrder().front());
        info->isUseCurveForPrice = false;
        info->prices = {0.0f, price, 40.0f, 60.0f};
        return info;
    }

    UpgradeManager* upgrades = nullptr;
    GameManager* shell = nullptr;
    BitManager* bits = nullptr;
    TutorialManager* tutorials = nullptr;
    Level* level = nullptr;
    int starts = 0;
};

TEST_F(MenuScreenTest, PlayButtonTapsIntoARun) {
    // A Ref compares equal to null once its object is destroyed, which the checks after the run
    // starts rely on. A raw pointer would keep its old value.
    const engine::Ref<MenuScreen> menu(ShowMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuScreen::Instance(), menu.get());
    ASSERT_TRUE(testsupport::TapItem(*engine, menu->startButton.get()));
    engine->RunFrames(3 * kSettleFrames);  // the menu's content, the menu, then the run screen

    // The run screen replaced the menu, the run started and the menu's tap was its first press.
    EXPECT_EQ(screens->LastActiveScreenType(), S::Game);
    EXPECT_EQ(screens->ActiveScreens().size(), 1u);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(MenuScreen::Instance(), nullptr);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::WaitingKick);
    EXPECT_TRUE(engine::UIManager::InputEnabled());
}

TEST_F(MenuScreenTest, PlayWhileTheLevelCannotStartStaysInTheMenu) {
    MenuScreen* menu = ShowMenu();
    // One missing character is enough to stop the start. The tap still lands on the button, so the
    // checks below test the refusal and not a missed tap.
    level->currentBeatingCharacter = nullptr;
    ASSERT_TRUE(testsupport::TapItem(*engine, menu->startButton.get()));
    engine->RunFrames(60);
    EXPECT_EQ(screens->LastActiveScreenType(), S::Menu);
    EXPECT_EQ(starts, 0);
}

TEST_F(MenuScreenTest, BackActionAndBatButtonOpenTheirPopups) {
    MenuScreen* menu = ShowMenu();
    menu->ApplyBackAction();
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::Settings));
    // The settings popup has to be gone before the next step, or it would lie over the button that
    // is tapped there.
    popups->ActivePopups().back()->Hide();
    Settle();

    ASSERT_TRUE(menu->bitsChoosingPopupButton->gameObject()->activeInHierarchy());
    ASSERT_TRUE(testsupport::TapItem(*engine, menu->bitsChoosingPopupButton.get()));
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::BitsChoosingPopup));
    // Never offered here: no-ads, the missions (none run) and the channel icon.
    EXPECT_FALSE(menu->noAdsLayouter->activeSelf());
    EXPECT_FALSE(menu->dailyMissionButtonRoot->activeSelf());
    EXPECT_FALSE(menu->oppoIconButton->gameObject()->activeSelf());
}

TEST_F(MenuScreenTest, PanelHasOneSlotPerMenuUpgradeThenTheProposalSlot) {
    MenuScreen* menu = ShowMenu();
    const auto& order = upgrades->MenuUpgradesOrder();
    ASSERT_EQ(menu->MovingMenuControls().size(), order.size() + 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Slot(menu, i), nullptr);
        EXPECT_EQ(Slot(menu, i)->CurrentUpgradeInfo()->Type(), order[i]);
        // With n upgrades, slot i lies at (i - n) * 10: for three of them -30, -20 and -10, so
        // later slots have the higher z. Both operands are cast before the subtraction because the
        // unsigned difference would wrap round for i below n.
        EXPECT_FLOAT_EQ(Slot(menu, i)->transform()->localPosition().z,
                        (static_cast<float>(i) - static_cast<float>(order.size())) * 10.0f);
        // With no free level and no tutorial the menu opens its first slot and leaves the others
        // closed.
        EXPECT_EQ(Slot(menu, i)->IsVisible(), i == 0);
    }
    EXPECT_EQ(menu->MovingMenuControls().back().get(), menu->ProposalControl());
    EXPECT_FALSE(menu->ProposalControl()->IsVisible());

    // Takes the proposal slot out of the list and switches its object off. The object itself lives
    // on, so ProposalControl can still be asked afterwards.
    menu->RemovePnl();
    EXPECT_EQ(menu->MovingMenuControls().size(), order.size());
    EXPECT_FALSE(menu->ProposalControl()->gameObject()->activeSelf());
}

TEST_F(MenuScreenTest, PriceLabelsShowTheWholeCoins) {
    const struct {
        float price;
        const char* text;
    } cases[] = {{25.9f, "25"}, {100.0f, "100"}, {0.99f, "0"}, {1234.5f, "1234"}};
    // The fraction is cut and not rounded: 25.9 reads 25, and a price of 0.99 reads 0 although it
    // is not free.
    for (const auto& c : cases) EXPECT_EQ(GUIUpgradeControl::PriceText(c.price), c.text) << c.price;

    PriceFirstUpgrade(25.9f);
    statistics->SetCoins(20.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 0);
    for (const auto& label : slot->priceLabels) EXPECT_EQ(label->Text(), "25");
    // 20 coins do not cover 25.9: the buy group is away until the coins do.
    EXPECT_FALSE(slot->purchaseAvailableLayouter->activeSelf());
    EXPECT_TRUE(slot->purchaseUnavailableLayouter->activeSelf());
    // Exactly the price is enough, so the comparison includes equality. No refresh is called: the
    // change of coins itself switches the groups.
    statistics->SetCoins(25.9f);
    EXPECT_TRUE(slot->purchaseAvailableLayouter->activeSelf());
    EXPECT_FALSE(slot->purchaseUnavailableLayouter->activeSelf());
    EXPECT_EQ(slot->upgradeNameLabel->Text(), "Hit force 1");
}

TEST_F(MenuScreenTest, BuyingALevelSpendsTheExactPriceAndRaisesTheBoughtUpgrade) {
    UpgradeInfo* info = PriceFirstUpgrade(25.9f);
    statistics->SetCoins(30.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 0);
    std::vector<UpgradeType> bought;
    GUIUpgradeControl::OnUpgradeBought() += [&](UpgradeType type) { bought.push_back(type); };

    ASSERT_TRUE(testsupport::TapItem(*engine, slot->upgradeButton.get()));
    // The full 25.9 is taken, not the 25 on the label: 30 - 25.9 = 4.1, where the label's value
    // would leave 5. The tolerance covers float rounding.
    EXPECT_NEAR(statistics->Coins(), 4.1f, 1e-4f);
    EXPECT_EQ(info->Level(), 2);
    EXPECT_EQ(bought, (std::vector<UpgradeType>{info->Type()}));
    // The upgrade is now at level 2, so the labels move on to prices[2]. The 4.1 coins left do not
    // cover 40, hence the unavailable group below.
    for (const auto& label : slot->priceLabels) EXPECT_EQ(label->Text(), "40");
    EXPECT_TRUE(slot->purchaseUnavailableLayouter->activeSelf());

    // A bought upgrade keeps the skipped-upgrades count as it was when the menu hides.
    const int skipped = statistics->UpgradesSkippedCount();
    menu->Hide();
    Settle();
    EXPECT_EQ(statistics->UpgradesSkippedCount(), skipped);
}

TEST_F(MenuScreenTest, TutorialOffersItsUpgradeButNeverSpendsCoinsThePlayerLacks) {
    UpgradeInfo* info = PriceFirstUpgrade(25.9f);
    statistics->SetCoins(20.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 0);
    // Both slots are told the type of the first one. Slot 0 matches and offers its button even
    // though 20 coins do not cover 25.9; slot 1 does not match and is locked.
    for (std::size_t i = 0; i < 2; ++i) Slot(menu, i)->EnableTutorialMode(true, info->Type());
    EXPECT_TRUE(slot->purchaseAvailableLayouter->activeSelf());
    EXPECT_TRUE(Slot(menu, 1)->lockedButtonLayouter->activeSelf());

    // The button is active and takes the tap, so the purchase itself has to compare coins with the
    // price. Without that the balance would fall to -5.9.
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->upgradeButton.get()));
    EXPECT_FLOAT_EQ(statistics->Coins(), 20.0f);
    EXPECT_EQ(info->Level(), 1);
    statistics->SetCoins(26.0f);
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->upgradeButton.get()));
    EXPECT_NEAR(statistics->Coins(), 0.1f, 1e-4f);
    EXPECT_EQ(info->Level(), 2);
}

TEST_F(MenuScreenTest, MenuOpensTheFirstSlotWithAFreeLevelWhichCostsNoCoins) {
    const UpgradeType second = upgrades->MenuUpgradesOrder().at(1);
    // Granted before the menu is shown, since the slot to open is chosen at that moment. The 50000
    // coins show that a free level goes before a purchase the player could afford.
    upgrades->IncrementFreeUpgrade(second);
    statistics->SetCoins(50000.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 1);
    EXPECT_TRUE(slot->IsVisible());
    EXPECT_FALSE(Slot(menu, 0)->IsVisible());
    EXPECT_TRUE(slot->freeAvailableLayouter->activeSelf());
    EXPECT_FALSE(slot->purchaseAvailableLayouter->activeSelf());

    const int level = slot->CurrentUpgradeInfo()->Level();
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->freeButton.get()));
    EXPECT_EQ(slot->CurrentUpgradeInfo()->Level(), level + 1);
    EXPECT_FLOAT_EQ(statistics->Coins(), 50000.0f);
    EXPECT_FALSE(upgrades->IsFreeUpgradeAvailable(second));
    // Once the free level is used up, the same slot goes back to selling levels for coins.
    EXPECT_TRUE(slot->purchaseAvailableLayouter->activeSelf());
}

TEST_F(MenuScreenTest, UpgradeTutorialHighlightsThePanelForTheCheapestUpgrade) {
    // Undoes what SetUp arranged. Both flags are set before ShowMenu, which reads the tutorial's
    // state to highlight the panel.
    tutorials->SetIsUpgradeTutorialFinished(false);
    tutorials->isUpgradeTutorialActive = true;
    statistics->SetCoins(100000.0f);
    MenuScreen* menu = ShowMenu();
    EXPECT_TRUE(menu->bottomPanelTutorialControl->IsShown());
    EXPECT_TRUE(menu->bottomPanelAppearControl->IsShown());
    EXPECT_TRUE(menu->bottomPanelTutorialCollider->enabled());
    // Asked of the manager and not assumed to be slot 0, because the target follows from the price
    // tables.
    const UpgradeType cheapest = upgrades->CheapestUpgradeType();
    // Stops one short of the end, as the last control is the proposal slot and Slot is meant for
    // upgrades. Writing i + 1 on the left avoids the wrap that size() - 1 would give for an empty
    // list.
    for (std::size_t i = 0; i + 1 < menu->MovingMenuControls().size(); ++i) {
        GUIUpgradeControl* slot = Slot(menu, i);
        const bool isTutorialUpgrade = slot->CurrentUpgradeInfo()->Type() == cheapest;
        SCOPED_TRACE(i);
        EXPECT_EQ(slot->purchaseAvailableLayouter->activeSelf(), isTutorialUpgrade);
        EXPECT_EQ(slot->lockedButtonLayouter->activeSelf(), !isTutorialUpgrade);
    }

    // Raised by hand, this event stands for the end of the tutorial. The highlight needs time to
    // animate away, so the hidden state is checked after settling.
    TutorialManager::OnUpgradeTutorialFinished().Invoke();
    Settle();
    EXPECT_TRUE(menu->bottomPanelTutorialControl->IsHidden());
    EXPECT_FALSE(menu->bottomPanelTutorialCollider->enabled());
    EXPECT_FALSE(Slot(menu, 0)->lockedButtonLayouter->activeSelf());
}

TEST_F(MenuScreenTest, AttentionMarkShowsOnAClosedSlotThatCanTakeALevel) {
    UpgradeInfo* first = PriceFirstUpgrade(25.9f);
    UpgradeInfo* second = upgrades->GetUpgradeInfo(upgrades->MenuUpgradesOrder().at(1));
    second->isUseCurveForPrice = false;
    // At level 1 the second upgrade costs 50, so the balances of 49 and 50 used below lie on
    // either side of the limit.
    second->prices = {0.0f, 50.0f, 60.0f};
    statistics->SetCoins(49.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* closed = Slot(menu, 1);
    EXPECT_FALSE(closed->notificationLayouter->activeSelf());
    statistics->SetCoins(50.0f);
    EXPECT_TRUE(closed->notificationLayouter->activeSelf());
    // The open slot carries no mark, affordable or not.
    EXPECT_FALSE(Slot(menu, 0)->notificationLayouter->activeSelf());

    // At the maximum only the complete group shows, and never the mark, free levels or not.
    second->SetLevel(second->MaxLevel());
    upgrades->IncrementFreeUpgrade(second->Type());
    // Neither the new level nor the free level is trusted to redraw the slot, so the refresh is
    // asked for directly.
    closed->Refresh();
    EXPECT_TRUE(closed->completeLayouter->activeSelf());
    for (const auto& group : {closed->purchaseAvailableLayouter, closed->purchaseUnavailableLayouter,
                              closed->freeAvailableLayouter, closed->lockedButtonLayouter}) {
        EXPECT_FALSE(group->activeSelf());
    }
    EXPECT_FALSE(closed->notificationLayouter->activeSelf());
    // The work on the second upgrade must not leak into the first one, although its 25.9 was
    // affordable throughout.
    EXPECT_EQ(first->Level(), 1);
}

TEST_F(MenuScreenTest, HidingWithAnAffordableUpgradeNotBoughtCountsItSkipped) {
    PriceFirstUpgrade(25.9f);
    statistics->SetCoins(30.0f);
    MenuScreen* menu = ShowMenu();
    // Read after the menu is shown and before it hides, so the difference of 1 belongs to the
    // hiding alone. 30 coins cover the 25.9, which makes the upgrade one that could have been
    // bought.
    const int skipped = statistics->UpgradesSkippedCount();
    menu->Hide();
    Settle();
    EXPECT_EQ(statistics->UpgradesSkippedCount(), skipped + 1);
}

TEST_F(MenuScreenTest, TappingASlotIconCollapsesTheSlotsInFrontAndATapAgainRestores) {
    MenuScreen* menu = ShowMenu();
    const auto& slots = menu->MovingMenuControls();
    // Index 2 is tapped below, and two slots must lie in front of it for the collapse to be seen.
    ASSERT_GE(slots.size(), 3u);
    ASSERT_TRUE(testsupport::TapItem(*engine, slots[2]->iconButton.get()));
    Settle();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        // Two states are kept apart here. IsHidden tells that a slot has been moved away,
        // IsVisible that it is the open one, so slots behind the tapped one are neither.
        EXPECT_EQ(slots[i]->IsHidden(), i < 2);
        EXPECT_EQ(slots[i]->IsVisible(), i == 2);
    }
    // The blocker must be off again once the slots have stopped, or the second tap would not get
    // through.
    EXPECT_FALSE(menu->IsUpgradeTouchBlockerEnabled());

    ASSERT_TRUE(testsupport::TapItem(*engine, slots[2]->iconButton.get()));
    Settle();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        // The second tap brings the collapsed slots back and makes the first slot the open one, as
        // when the menu was first shown.
        EXPECT_TRUE(slots[i]->IsShown());
        EXPECT_EQ(slots[i]->IsVisible(), i == 0);
    }
}

TEST_F(MenuScreenTest, TheSubscriberRewardIsPaidOnceADayHoweverOftenTheMenuAsks) {
    UsePopups({"GUI/Popups/SettingsPopup", "GUI/Popups/SubscriptionRewardPopup"});
    auto* subscription = engine::Instantiate<SubscriptionManager>("Progression/SubscriptionManager");
    ASSERT_NE(subscription, nullptr);
    // The shared balances need not start at 0, so the payment is measured as a difference from
    // these.
    const float coins = statistics->Coins(), gems = statistics->Gems();
    // Behind an open popup the reward waits in the queue; the menu shown
    // again meanwhile asks for no second one.
    popups->ShowPopup(GUIPopupType::Settings);
    Settle();
    MenuScreen* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    // A second showing of the same menu, which passes through the code that asks for the reward
    // once more.
    menu->Show(nullptr, true, 0.0f, true);
    Settle();
    const auto& queue = popups->PopupsQueue();
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(),
                            [](const auto& info) { return info.popupType == GUIPopupType::SubscriptionReward; }),
              1);
    // Two reward popups open in one day (one came from elsewhere): the day
    // is paid by the first claim only.
    popups->ShowPopup(GUIPopupType::SubscriptionReward);
    std::vector<engine::Ref<SubscriptionRewardPopup>> claimed;
    // Works through the popups from the top: a reward is claimed, another popup is hidden so that
    // what waits behind it can open. The limit of 8 rounds ends the loop if a second reward never
    // appears, and the assertion after it then reports that.
    for (int round = 0; round < 8 && claimed.size() < 2; ++round) {
        if (!popups->ActivePopups().empty()) {
            GUIPopup* top = popups->ActivePopups().back().get();
            if (auto* reward = dynamic_cast<SubscriptionRewardPopup*>(top)) {
                reward->ClaimButton_OnClick();
                claimed.emplace_back(reward);
            } else if (top) {
                top->Hide();
            }
        }
        // Gives a claimed popup time to leave. Still on top in the next round, it would be claimed
        // again and counted as the second one.
        Settle();
    }
    ASSERT_EQ(claimed.size(), 2u);
    // Two claims were made, yet coins and gems grow by one day's amount.
    EXPECT_EQ(statistics->Coins(), coins + static_cast<float>(subscription->CoinsForDay()));
    EXPECT_EQ(statistics->Gems(), gems + static_cast<float>(subscription->gemsForDay));
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 0);
}

}  // namespace
