/*
 * Checks the daily missions popup against a live MissionsManager: the order of its rows, claiming
 * through a row, the bonus for a full set and the countdown to the next one. The manager owns the
 * missions and the popup sorts that same list, so tests set the states by index first, open the
 * popup, and then read both sides. A claim in a row feeds the progress count, which opens the
 * bonus; claiming the bonus switches the popup to the timer. The last test follows the same
 * changes from the menu button and its mark.
 */
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "platform/time/TimeSpan.h"
#include "progression/GamePrefs.h"
#include "progression/MissionBase.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionProgressType.h"
#include "progression/MissionsManager.h"
#include "screens/DailyMissionsPopup.h"
#include "support/GuiInput.h"
#include "tests/screens/MenuOffersFixture.h"

namespace {

using P = MissionProgressType;

class DailyMissionsPopupTest : public screenstest::MenuOffersFixture {
protected:
    void SetUp() override {
        MenuOffersFixture::SetUp();
        // The count must be set before the manager is created: with 5 matches it has a set of five
        // missions, with 1 it has none.
        statistics->SetMatchesCount(5);
        missions = engine::Instantiate<MissionsManager>("Progression/MissionsManager");
        ASSERT_NE(missions, nullptr);
        ASSERT_EQ(missions->CurrentMissions().size(), 5u);
        // Lowered so that opening the popup does not count as a notification change in tests about
        // something else.
        missions->SetIsNewMissionsNotificationNeeded(false);
        engine->RunFrames(1);  // the manager's first tick sets its clock
        // Subscribed last, so the counter starts at zero whatever the setup has raised.
        DailyMissionsPopup::OnNotificationStateChanged() += [this] { ++notificationChanges; };
    }

    // Assigns states by position in the manager's current order, so it belongs before the popup
    // opens and sorts the list. It must not be given more states than there are missions.
    void SetStates(const std::vector<P>& states) {
        const auto& list = missions->CurrentMissions();
        for (std::size_t i = 0; i < states.size(); ++i) list[i]->SetMissionProgressState(states[i]);
    }

    // Gives null when nothing opened or when the popup on top is of another type.
    DailyMissionsPopup* ShowPopup() {
        popups->ShowPopup(GUIPopupType::DailyMissionsPopup);
        Settle();
        return popups->ActivePopups().empty() ? nullptr
                                              : dynamic_cast<DailyMissionsPopup*>(popups->ActivePopups().back().get());
    }

    // Only the first object is looked at, as the group's objects are taken to switch together; an
    // empty group counts as hidden.
    static bool Shown(const std::vector<engine::Ref<engine::GameObject>>& group) {
        return !group.empty() && group.front()->activeSelf();
    }

    MissionsManager* missions = nullptr;
    int notificationChanges = 0;
};

TEST_F(DailyMissionsPopupTest, ReachedMissionsComeFirstAndClaimedOnesLastInTheManagersOwnList) {
    SetStates({P::Claimed, P::InProgress, P::Reached, P::InProgress, P::Reached});
    // Kept by address, so the check after sorting proves that this very mission moved from the
    // front to the back.
    const MissionBase* claimed = missions->CurrentMissions()[0].get();
    DailyMissionsPopup* popup = ShowPopup();
    ASSERT_NE(popup, nullptr);
    std::vector<P> order;
    for (const auto& m : missions->CurrentMissions()) order.push_back(m->MissionProgressState());
    // The reached missions at indexes 2 and 4 come first, then those in progress from 1 and 3,
    // then the claimed one from 0.
    EXPECT_EQ(order, (std::vector<P>{P::Reached, P::Reached, P::InProgress, P::InProgress, P::Claimed}));
    EXPECT_EQ(missions->CurrentMissions().back().get(), claimed);

    ASSERT_EQ(popup->MissionSlots().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GUIDailyMissionSlot* row = popup->MissionSlots()[i].get();
        EXPECT_EQ(row->CurrentMission(), missions->CurrentMissions()[i].get());
        // Exactly one of the three button groups is visible in a row, chosen by its mission's
        // state.
        EXPECT_EQ(Shown(row->reachedButtonGroup), order[i] == P::Reached);
        EXPECT_EQ(Shown(row->progressButtonGroup), order[i] == P::InProgress);
        EXPECT_EQ(Shown(row->claimedButtonGroup), order[i] == P::Claimed);
        EXPECT_FALSE(row->descriptionTextMesh->Text().empty());
        if (i > 0) {
            // Later rows lie lower, so y falls from each row to the next and no two rows share a
            // place.
            EXPECT_LT(row->transform()->localPosition().y,
                      popup->MissionSlots()[i - 1]->transform()->localPosition().y);
        }
    }
    // Only claimed missions count as progress; the two reached ones do not until they are claimed.
    EXPECT_EQ(popup->progressTextMesh->Text(), "1/5");
    EXPECT_EQ(popup->MainRewardCurrentState(), MainRewardStateType::InProgress);
}

TEST_F(DailyMissionsPopupTest, OpeningAfterANewSetClearsTheFlagOnce) {
    missions->SetIsNewMissionsNotificationNeeded(true);
    DailyMissionsPopup* popup = ShowPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(missions->IsNewMissionsNotificationNeeded());
    EXPECT_EQ(notificationChanges, 1);
    popup->Hide();
    Settle();
    ShowPopup();
    // The second opening finds the flag already down, so it raises no further change.
    EXPECT_EQ(notificationChanges, 1);
}

TEST_F(DailyMissionsPopupTest, TheBonusIsOfferedOnlyOnceEveryMissionIsClaimedThenCountsDown) {
    // Four claimed and one reached gives 4/5, a single claim away from the bonus.
    SetStates({P::Reached, P::Claimed, P::Claimed, P::Claimed, P::Claimed});
    DailyMissionsPopup* popup = ShowPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->claimGroup));
    EXPECT_EQ(popup->progressTextMesh->Text(), "4/5");

    // The last claim through its row opens the bonus.
    GUIDailyMissionSlot* row = popup->MissionSlots().front().get();
    ASSERT_TRUE(testsupport::TapItem(*engine, row->claimButton.get()));
    // The claim is the sole source of this change, since the flag was lowered in SetUp and opening
    // the popup raised nothing.
    EXPECT_EQ(notificationChanges, 1);
    EXPECT_TRUE(Shown(row->claimedButtonGroup));
    EXPECT_EQ(popup->MainRewardCurrentState(), MainRewardStateType::ReadyToClaim);
    EXPECT_TRUE(Shown(popup->claimGroup));
    EXPECT_FALSE(Shown(popup->progressGroup));

    MissionGenerator* generator = missions->GetMissionGenerator();
    // The date is set relative to the manager's own clock, the one the countdown is measured
    // against, so the remaining time is 1 h 2 min 5 s.
    generator->SetMissionsGenerationNextDate(missions->CurrentTimerTime() + engine::TimeSpan(1, 2, 5));
    const float coins = statistics->Coins();
    Settle();
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->claimButton.get()));
    // The bonus is paid in coins, on top of the balance read just before the tap.
    EXPECT_FLOAT_EQ(statistics->Coins(), coins + static_cast<float>(missions->CurrentMainRewardValue()));
    EXPECT_EQ(popup->MainRewardCurrentState(), MainRewardStateType::Claimed);
    EXPECT_TRUE(Shown(popup->timerGroup));
    EXPECT_FALSE(Shown(popup->claimGroup));
    EXPECT_EQ(popup->timerTextMesh->Text(), "01:02:05");

    // Refreshed at most once a second.
    generator->SetMissionsGenerationNextDate(missions->CurrentTimerTime() + engine::TimeSpan(2, 0, 0));
    // 70 frames are a little over one second at 60 frames a second, enough for the next refresh to
    // pick up the new date.
    engine->RunFrames(70);
    const std::string later = popup->timerTextMesh->Text();
    EXPECT_EQ(later, "02:00:00");
}

TEST_F(DailyMissionsPopupTest, TheFirstFrameWritesTheCountdownAtOnce) {
    SetStates({P::Claimed, P::Claimed, P::Claimed, P::Claimed, P::Claimed});
    // With the stored flag set and all missions claimed, the popup opens in the claimed state
    // without a tap on the bonus.
    CustomPrefs::SetBool(GamePrefs::IS_BONUS_REWARD_WAS_CLAIMED, true);
    missions->GetMissionGenerator()->SetMissionsGenerationNextDate(missions->CurrentTimerTime() +
                                                                   engine::TimeSpan(0, 0, 30));
    popups->ShowPopup(GUIPopupType::DailyMissionsPopup);
    // One frame rather than Settle: the label must be written on the first update, not after a
    // full second of waiting.
    engine->RunFrames(1);
    auto* popup = dynamic_cast<DailyMissionsPopup*>(popups->ActivePopups().back().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MainRewardCurrentState(), MainRewardStateType::Claimed);
    EXPECT_EQ(popup->timerTextMesh->Text(), "00:00:30");
    // A date already past reads zeros.
    EXPECT_EQ(DailyMissionsPopup::CountdownText(engine::TimeSpan(0, -5, 0)), "00:00:00");
}

TEST_F(DailyMissionsPopupTest, AnEmptySetOffersNoBonus) {
    // Before the missions start there is no set at all.
    engine::Object::DestroyImmediate(missions->gameObject());
    statistics->SetMatchesCount(1);
    missions = engine::Instantiate<MissionsManager>("Progression/MissionsManager");
    ASSERT_TRUE(missions->CurrentMissions().empty());
    DailyMissionsPopup* popup = ShowPopup();
    ASSERT_NE(popup, nullptr);
    // With no missions, "all claimed" would hold trivially at 0 of 0, so an empty set has to count
    // as still in progress.
    EXPECT_EQ(popup->MainRewardCurrentState(), MainRewardStateType::InProgress);
    EXPECT_FALSE(Shown(popup->claimGroup));
    EXPECT_EQ(popup->progressTextMesh->Text(), "0/0");
}

TEST_F(DailyMissionsPopupTest, TheMenuShowsTheMissionsButtonOnceTheyRunAndMarksReachedOnes) {
    const struct {
        int matches;
        bool hitTutorial;
        bool shown;
    } cases[] = {{5, false, true}, {1, false, false}, {5, true, false}};
    // The button needs enough matches and no hit tutorial: 5 matches show it, 1 match hides it,
    // and 5 matches during the tutorial hide it again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matches);
        statistics->SetMatchesCount(c.matches);
        tutorials->isHitTutorialActive = c.hitTutorial;
        MenuScreen* menu = ShowMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->dailyMissionButtonRoot->activeSelf(), c.shown);
        // Hidden after each case so that the next ShowMenu evaluates the conditions afresh.
        screens->HideScreen(GUIScreenType::Menu);
        Settle();
    }
    // The last case left the tutorial active, which would keep the button hidden in the part
    // below.
    tutorials->isHitTutorialActive = false;
    statistics->SetMatchesCount(5);
    MenuScreen* menu = ShowMenu();
    EXPECT_FALSE(menu->dailyMissionNotification->activeSelf());
    MissionBase* first = missions->CurrentMissions().front().get();
    first->SetMissionProgressState(P::Reached);
    // The event is raised by hand after the state is set, and the mark must appear in the handler
    // itself, since no frame runs before the check.
    MissionsManager::OnMissionReached().Invoke(first);
    EXPECT_TRUE(menu->dailyMissionNotification->activeSelf());

    ASSERT_TRUE(testsupport::TapItem(*engine, menu->dailyMissionButton.get()));
    Settle();
    ASSERT_TRUE(popups->IsPopupActive(GUIPopupType::DailyMissionsPopup));
    auto* popup = dynamic_cast<DailyMissionsPopup*>(popups->ActivePopups().back().get());
    // The reached mission sorts to the front, so the first row is the one with something to claim.
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->MissionSlots().front()->claimButton.get()));
    // The claim reaches the menu beneath the popup at once, with no need to close the popup first.
    EXPECT_FALSE(menu->dailyMissionNotification->activeSelf());
}

}  // namespace
