/*
 * Runs the frame around the leaderboard view, from the start of a board to the payment of its
 * leagues. CreateLeaderboardView empties the queue of reached leagues and schedules the view's
 * start; while the view scrolls, its events add pairs to that queue. When the scroll finishes, a
 * coroutine walks the queue, moves the header on to the next league, plays the effects and sends
 * the gems flying, then raises OnScrollFinished. The queue is therefore filled during the scroll
 * and read only after it.
 */
#include "screens/GUILeaderboardScrollView.h"

#include "flight/CameraController.h"
#include "framework/Scheduler.h"
#include "guikit/LocalisationManager.h"
#include "monetization/KXVibrationManager.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/LeaderBoardScreen.h"
#include "screens/ScreenEffects.h"
#include "world/Board.h"

ENGINE_REGISTER_COMPONENT(GUILeaderboardScrollView);

namespace {
constexpr const char* kRewardKey = "ui.board.reward.label";
constexpr const char* kDistanceKey = "ui.board.distance.label";

std::string Text(const char* key) { return LocalisationManager::LocalizedStringOrSource(key); }
}  // namespace

// One event shared by all instances; the StaticReset callback empties its listeners, since a
// function-level static outlives the objects subscribed to it.
engine::Event<>& GUILeaderboardScrollView::OnScrollFinished() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GUILeaderboardScrollView", [] { e.Clear(); }};
    return e;
}

// [SECTION] Lifecycle

void GUILeaderboardScrollView::OnEnable() {
    LeagueManager* leagues = LeagueManager::InstanceIfExist();
    // With no league manager the global decorations are shown.
    const bool fake = leagues && leagues->IsFakeLeague();
    // Hiding comes before showing, so an object listed in both sets ends up visible.
    for (auto& object : fake ? globalLeaderBoardObjects : fakeLeaderBoardObjects)
        CommonUtility::SetObjectActive(object.get(), false);
    for (auto& object : fake ? fakeLeaderBoardObjects : globalLeaderBoardObjects)
        CommonUtility::SetObjectActive(object.get(), true);
    Subscribe(true);
}

void GUILeaderboardScrollView::OnDisable() { Subscribe(false); }

void GUILeaderboardScrollView::OnDestroy() {
    // Scheduled callbacks hold a bare pointer to this component, so those still waiting must be
    // dropped before it goes away.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
}

void GUILeaderboardScrollView::Subscribe(bool subscribe) {
    if (subscribe) {
        LeaderboardScrollView::OnLeagueReach() +=
            {this, &GUILeaderboardScrollView::LeaderboardScrollView_OnLeagueReach};
        Board::OnBoardAppeared() += {this, &GUILeaderboardScrollView::Board_OnBoardAppeared};
        LeaderboardScrollView::OnScrollFinish() +=
            {this, &GUILeaderboardScrollView::LeaderboardScrollView_OnScrollFinish};
        if (leaderboardScrollView) {
            // The view is remembered so that the later unsubscribe reaches the same one, even if
            // the leaderboardScrollView field has changed by then.
            subscribedView = leaderboardScrollView;
            subscribedView->OnRecordPositionChange +=
                {this, &GUILeaderboardScrollView::LeaderboardScrollView_OnRecordPositionChange};
        }
        return;
    }
    LeaderboardScrollView::OnLeagueReach() -= {this, &GUILeaderboardScrollView::LeaderboardScrollView_OnLeagueReach};
    Board::OnBoardAppeared() -= {this, &GUILeaderboardScrollView::Board_OnBoardAppeared};
    LeaderboardScrollView::OnScrollFinish() -= {this, &GUILeaderboardScrollView::LeaderboardScrollView_OnScrollFinish};
    if (subscribedView)
        subscribedView->OnRecordPositionChange -=
            {this, &GUILeaderboardScrollView::LeaderboardScrollView_OnRecordPositionChange};
    subscribedView = nullptr;
}

// [SECTION] Starting a board and the header

void GUILeaderboardScrollView::CreateLeaderboardView(float prevScore, float newScore) {
    if (auto* screens = GUIScreenManager::InstanceIfExist())
        universalScreen = screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal);
    // Leagues of an earlier board were paid with it.
    thresholdCellList.clear();
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [this, prevScore, newScore] {
            // No threshold cell is at hand yet, so the header starts from the league manager's
            // next league.
            SetTopCell(nullptr);
            if (leaderboardScrollView) leaderboardScrollView->CreateLeaderboard(prevScore, newScore);
        },
        0.0f, false);
}

void GUILeaderboardScrollView::SetTopCell(GUILeagueThresholdCell* cell) {
    // A cell brings its own league; null means asking the manager, which is also how the header
    // moves on after the last reached league has no next cell.
    if (cell) {
        SetLeague(cell->CachedLeague());
        return;
    }
    if (LeagueManager* leagues = LeagueManager::InstanceIfExist()) SetLeague(leagues->NextLeague());
}

void GUILeaderboardScrollView::SetLeague(const League* league) {
    if (!league) return;
    // An empty sprite name leaves the cup that is already shown.
    if (cupSprite && !league->cupSpriteName.empty()) cupSprite->SetSprite(league->cupSpriteName);
    // The reward puts the label before the number and the distance puts it after; both casts drop
    // any fraction, so 25.9 is shown as 25.
    if (rewardLabel)
        rewardLabel->SetText(
            engine::Format("{0} {1}", Text(kRewardKey), static_cast<long long>(league->leagueGemsReward)));
    if (distanceLabel)
        distanceLabel->SetText(
            engine::Format("{0} {1}", static_cast<long long>(league->distanceForReach), Text(kDistanceKey)));
}

// [SECTION] Events of the view and the board

void GUILeaderboardScrollView::LeaderboardScrollView_OnLeagueReach(GUILeagueThresholdCell* reached,
                                                                   GUILeagueThresholdCell* next) {
    // Only queued here, in the order reached; RewardLeagues pays once the scroll has finished.
    thresholdCellList.push_back({reached, next});
}

void GUILeaderboardScrollView::LeaderboardScrollView_OnRecordPositionChange() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (statistics && statistics->IsVibrationAvailable())
        KXVibrationManager::PlayVibration(positionChangeVibrationType);
}

void GUILeaderboardScrollView::Board_OnBoardAppeared(Board*) {
    // Bound to this component as target, so OnDestroy can cancel the call while it waits.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(this, {this, &GUILeaderboardScrollView::MoveTouchArea},
                                                                 BOARD_APPEARED_DELAY, false);
}

void GUILeaderboardScrollView::MoveTouchArea() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    auto* results = screens ? screens->ScreenByType<LeaderBoardScreen>(GUIScreenType::LeaderBoard) : nullptr;
    if (!results || !leaderboardScrollView) return;
    // Lower edge of the touch area: half its height below its centre.
    const float bottom = leaderboardScrollView->TouchYCenter() - leaderboardScrollView->TouchHeight() * 0.5f;
    const float origin = CameraController::ScreenToWorldPoint(engine::Vector3::zero()).y;
    const float height = CameraController::ScreenSizeInWorld().y;
    // Passes the edge as a fraction of the screen height measured from the screen's origin. With
    // an edge at -1, an origin at -5 and a height of 10 the result is 0.4. A zero height would
    // divide by zero, so the move is skipped.
    if (height != 0.0f) results->MoveTouch((bottom - origin) / height);
    leaderboardScrollView->ChangeCollider(results->scrollButton.get());
}

void GUILeaderboardScrollView::LeaderboardScrollView_OnScrollFinish() { StartCoroutine(RewardLeagues()); }

// [SECTION] Rewards

engine::Routine GUILeaderboardScrollView::RewardLeagues() {
    // The component may be destroyed during a wait, so self is tested after each one before any
    // member is touched.
    const engine::Ref<GUILeaderboardScrollView> self(this);
    co_await engine::WaitForSeconds(startReachedLeagueDelay);
    // The size is read again on each round because the list can change during a wait. With the
    // default delays and two leagues, rewards start at about 0.3 and 0.6 seconds and the event
    // follows at about 0.9; with none, the event comes after the first delay alone.
    for (std::size_t i = 0; self && i < thresholdCellList.size(); ++i) {
        // Copied, because a reference into the vector could dangle if the list is changed while
        // the coroutine is suspended.
        const GUILeagueThresholdCellsPair pair = thresholdCellList[i];
        // The header already shows the following league while the reached one is being paid.
        SetTopCell(pair.nextLeagueCell.get());
        if (pair.reachedLeagueCell && pair.reachedLeagueCell->CachedLeague())
            PlayAwardsEffects(*pair.reachedLeagueCell->CachedLeague());
        co_await engine::WaitForSeconds(reachedLeagueDelay);
    }
    if (self) OnScrollFinished().Invoke();
}

void GUILeaderboardScrollView::PlayAwardsEffects(const League& reachedLeague) {
    if (LeagueManager* leagues = LeagueManager::InstanceIfExist()) {
        for (const League* upgradable : leagues->UpgradableLeagues()) {
            // The cup shines only if the reached league is among the upgradable ones, matched by
            // key; the break keeps it to one shine.
            if (upgradable && upgradable->leagueKey == reachedLeague.leagueKey) {
                if (cupSprite) ScreenEffects::PlayOnceAtWorld(CUP_SHINE, cupSprite->transform());
                break;
            }
        }
    }
    if (rewardSprite) ScreenEffects::PlayOnceAtWorld(COIN_SHINE, rewardSprite->transform());
    if (!universalScreen) return;
    // Taken by value so that the callback does not depend on the league reference after this
    // method has returned.
    const float gems = reachedLeague.leagueGemsReward;
    // Without a coin sprite the gems take off from this component's own position.
    const engine::Vector3 from = coinSprite ? coinSprite->transform()->position() : transform()->position();
    // Paid on arrival only: the HUD runs a cut flight's callback itself.
    universalScreen->PlayGemsFlyEffect(from, coinFlyingEffectDuration, [gems] {
        if (auto* statistics = StatisticsManager::InstanceIfExist()) statistics->AddGems(gems);
    });
}
