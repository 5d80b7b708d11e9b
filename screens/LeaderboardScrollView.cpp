/*
 * Builds a list of score rows, brings the player's row into view and, after a better score in a
 * fake league, animates that row to its new place. The fake board is built from local data; the
 * global one comes from a chain of requests for the score, the position and a page of entries. A
 * row move runs in stages: close the gap, scroll while the ranks change, open a new gap, then
 * reorder cellsList. scrollState, fromCell and the two scroll indices carry the move from stage to
 * stage.
 */
#include "screens/LeaderboardScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/CustomGUI.h"
#include "framework/Scheduler.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "monetization/KXCountryCodeRegister.h"
#include "online/GameCenterManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/Renderer.h"
#include "progression/CommonUtility.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIManager.h"
#include "screens/ScreenEffects.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"

ENGINE_REGISTER_COMPONENT(LeaderboardScrollView);

using engine::Vector3;
using Modules::General::Obsolete::ObjectPoolHelper;

namespace {
struct Statics {
    engine::Event<GUILeagueThresholdCell*, GUILeagueThresholdCell*> onLeagueReach;
    engine::Event<> onScrollFinish;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"LeaderboardScrollView", [] { s = Statics{}; }};
    return s;
}

constexpr float kMoveDelay = 1.5f;
constexpr float kRenderersDelay = 0.1f;
constexpr const char* kCellShine = "FxBigBoardCellShine";

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
float EvaluateOr(const engine::AnimationCurve& c, float t) { return c.length() > 0 ? c.Evaluate(t) : t; }

// Highest score first, with null rows at the end. The stable sort keeps equal scores in their
// former order, so a player who only ties with the row above stays below it.
void SortByScore(std::vector<engine::Ref<GUILeaderboardGameCenterBaseCell>>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const float sa = a ? a->Score() : -std::numeric_limits<float>::infinity();
        const float sb = b ? b->Score() : -std::numeric_limits<float>::infinity();
        return sa > sb;
    });
}
}  // namespace

engine::Event<GUILeagueThresholdCell*, GUILeagueThresholdCell*>& LeaderboardScrollView::OnLeagueReach() {
    return statics().onLeagueReach;
}
engine::Event<>& LeaderboardScrollView::OnScrollFinish() { return statics().onScrollFinish; }

// [SECTION] Lifecycle

void LeaderboardScrollView::Awake() {
    CellScrollView::Awake();
    moveOutOffsetTimer = std::make_unique<Timer>(getDuration, false);
    moveOutOffsetTimer->OnUpdate = {this, &LeaderboardScrollView::MoveOut_OnUpdate};
    moveInOffsetTimer = std::make_unique<Timer>(putDuration, false);
    moveInOffsetTimer->OnUpdate = {this, &LeaderboardScrollView::MoveIn_OnUpdate};
    CommonUtility::SetObjectActive(loadingAnimation ? loadingAnimation->gameObject() : nullptr, true);
    labelsStyle.fontSize = 30;
    labelsStyle.fontStyle = engine::FontStyle::Bold;
    labelsStyle.alignment = engine::TextAnchor::UpperLeft;
    labelsStyle.normal.textColor = engine::Color::yellow();
}

void LeaderboardScrollView::OnEnable() {
    CustomGUI::OnDebugGUI() += {this, &LeaderboardScrollView::CustomGUI_OnDebugGUI};
    CellScrollView::OnEnable();
}

void LeaderboardScrollView::OnDisable() {
    CustomGUI::OnDebugGUI() -= {this, &LeaderboardScrollView::CustomGUI_OnDebugGUI};
    CellScrollView::OnDisable();
}

void LeaderboardScrollView::OnDestroy() {
    // Scheduled calls capture a bare this, so they must be cancelled before the object goes.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
    moveOutOffsetTimer.reset();
    moveInOffsetTimer.reset();
    for (auto& row : cellsList)
        if (row) row->Shutdown();
    cellsList.clear();
    CellScrollView::OnDestroy();
}

// [SECTION] Properties

GUIUserGameCenterCell* LeaderboardScrollView::UserCell() const { return userCell.get(); }

float LeaderboardScrollView::TouchYCenter() const {
    if (!touchCollider) return 0.0f;
    return touchCollider->transform()->position().y + touchCollider->center.y;
}

float LeaderboardScrollView::TouchHeight() const { return touchCollider ? touchCollider->size.y : 0.0f; }

LeagueManager* LeaderboardScrollView::CachedLeagueManager() {
    if (!cachedLeagueManager) cachedLeagueManager = LeagueManager::InstanceIfExist();
    return cachedLeagueManager.get();
}

float LeaderboardScrollView::ClampScrolled(float value) const { return std::clamp(value, 0.0f, contentLength); }

// [SECTION] Building a board

void LeaderboardScrollView::CreateLeaderboard(float prevScore, float newScore) {
    LeagueManager* leagues = CachedLeagueManager();
    // The two scores matter only for the fake board; the other path reports the stored best
    // distance instead.
    if (leagues && leagues->IsFakeLeague()) {
        StartCoroutine(FakeLeaderboard(prevScore, newScore));
        return;
    }
    ReportScore();
}

void LeaderboardScrollView::ClearCells() {
    // Rows of an earlier board go back; threshold rows do not return to
    // their pool by themselves.
    for (auto& row : cellsList) {
        if (!row) continue;
        row->Shutdown();
        if (dynamic_cast<GUILeagueThresholdCell*>(row.get())) ObjectPoolHelper::ReturnToPool(row->gameObject());
    }
    // All three are dropped together, because the next board may take the same rows from the pool
    // again.
    cellsList.clear();
    thresholdCellsList.clear();
    userCell = nullptr;
}

// Gives null when the template, the clone or the expected component is missing, so callers must
// check. A clone without the component goes back to the pool instead of staying active with no
// owner.
template <class T>
T* LeaderboardScrollView::TakeRow(const engine::TemplateRef& from) {
    engine::Template* source = from.Get();
    engine::GameObject* copy = source ? ObjectPoolHelper::Clone(source, true) : nullptr;
    if (!copy) return nullptr;
    copy->SetActive(true);
    T* row = copy->GetComponent<T>();
    if (!row) ObjectPoolHelper::ReturnToPool(copy);
    return row;
}

// Builds the board with the player at the old score, then finds the new place on a sorted copy.
// With rows of 900, 700 and 500 and a score rising from 600 to 800, currentRank is 2 and newRank
// is 1, counted from 0. The list itself keeps the old order until the row move ends.
engine::Routine LeaderboardScrollView::FakeLeaderboard(float prevScore, float newScore) {
    const engine::Ref<LeaderboardScrollView> self(this);
    ClearCells();
    LeagueManager* leagues = CachedLeagueManager();
    for (const LeaderboardInfo& info : leagues->FakePlayers()) {
        auto* row = TakeRow<GUIPlayerGameCenterCell>(playerCellTemplate);
        if (!row) continue;
        row->SetScore(info);
        cellsList.emplace_back(row);
    }
    userCell = TakeRow<GUIUserGameCenterCell>(userCellTemplate);
    if (userCell) {
        if (auto* center = GameCenterManager::InstanceIfExist()) {
            const auto name = center->UserName();
            if (name && !name->empty()) userCell->SetName(*name);
        }
        cellsList.emplace_back(userCell.get());
        userCell->SetScore(prevScore);
        userCell->SetCountry(KXCountryCodeRegister::LocalPlayerCountryCode());
    }
    if (auto* statistics = StatisticsManager::InstanceIfExist()) leagues->CheckDistance(statistics->MaxDistance());
    for (const League& league : leagues->Leagues()) {
        auto* row = TakeRow<GUILeagueThresholdCell>(leagueThresholdCell);
        if (!row) continue;
        cellsList.emplace_back(row);
        thresholdCellsList.emplace_back(row);
        row->Initialize(this, league);
    }
    SortByScore(cellsList);
    // On this board a rank is the row's index in cellsList, from 0, and threshold rows take up
    // ranks too.
    for (std::size_t i = 0; i < cellsList.size(); ++i)
        if (cellsList[i]) cellsList[i]->SetRank(static_cast<int>(i));

    int currentRank = 0;
    int newRank = 0;
    if (userCell) {
        currentRank = userCell->Rank();
        // The better score shows at once, though the row still sits at its old place. Without a
        // better score newRank equals currentRank and no move is played.
        if (newScore > userCell->Score()) userCell->SetScore(newScore);
        auto copy = cellsList;
        SortByScore(copy);
        const auto at =
            std::find_if(copy.begin(), copy.end(), [&](const auto& r) { return r.get() == userCell.get(); });
        newRank = static_cast<int>(at - copy.begin());
    }

    LayoutCells(true);
    // The renderers stay off until the layout has had a frame and a short wait, which hides the
    // rows jumping into place.
    EnableRenederers(false);
    co_await engine::EndOfFrame();
    if (!self) co_return;

    // Input is blocked until the board is at rest. Both branches below must reach InputEnable or
    // it would stay blocked; Replace helps by running its callback even when it refuses a move.
    GUIManager::InputDisable(this);
    SetCellIndex(currentRank, 0.0f, true, [this, currentRank, newRank] {
        if (userCell && newRank < currentRank) {
            Modules::General::Scheduler::Instance()->CallMethodWithDelay(
                this,
                [this, currentRank, newRank] {
                    Replace(currentRank, newRank, scrollVelocity, [this] {
                        GUIManager::InputEnable(this);
                        SetThresholdsFreeScrolling();
                    });
                },
                kMoveDelay, false);
        } else {
            GUIManager::InputEnable(this);
            // The jump above starts no timed scroll, so the end has to be announced here. After a
            // row move ScrollTimer_OnFinished does it.
            CreateScrollFinishEvent();
        }
        HideLoading();
    });
    co_await engine::WaitForSeconds(kRenderersDelay);
    if (self) EnableRenederers(true);
}

// [SECTION] The global board

void LeaderboardScrollView::ReportScore() {
    HTTPRequestsManager* client = HTTPRequestsManager::InstanceIfExist();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // Each step of the request chain gives up by raising the finish event, so listeners are not
    // left waiting after a failure.
    if (!client || !statistics) {
        CreateScrollFinishEvent();
        return;
    }
    // The answer can come after the view is gone, so the callback holds a checked reference
    // instead of a bare this.
    const engine::Ref<LeaderboardScrollView> self(this);
    client->ReportWinsLeaderboardScoreRequest(statistics->MaxDistance(), [self](const LeaderboardInfo* answer) {
        if (self) self->Score_OnAnswer(answer);
    });
}

void LeaderboardScrollView::Score_OnAnswer(const LeaderboardInfo* answer) {
    HTTPRequestsManager* client = HTTPRequestsManager::InstanceIfExist();
    if (!answer || !client) {
        CreateScrollFinishEvent();
        return;
    }
    // Stored for GlobalLeaderboard, which reads the player's own score back to tell rows above
    // from rows below.
    client->SetUserLeaderboardInfo(*answer);
    reportedUserId = answer->userId;
    const engine::Ref<LeaderboardScrollView> self(this);
    client->PositionInWorldLeaderboardRequest(answer->userId, [self](const GetLeaderboardPosition* position) {
        if (self) self->Position_OnAnswer(position);
    });
}

void LeaderboardScrollView::Position_OnAnswer(const GetLeaderboardPosition* answer) {
    HTTPRequestsManager* client = HTTPRequestsManager::InstanceIfExist();
    LeagueManager* leagues = CachedLeagueManager();
    // A negative place names no row: the server has no place for the player.
    if (!answer || answer->position < 0 || !client || !leagues) {
        CreateScrollFinishEvent();
        return;
    }
    const int position = answer->position;
    if (auto* statistics = StatisticsManager::InstanceIfExist()) statistics->SetLeaderboardWorldPosition(position);
    // Negative settings count as 0. Together with the test for a negative position, this keeps the
    // upper bound of the clamp below from falling under 0, as std::clamp requires.
    const int before = std::max(leagues->BeforePlayers(), 0);
    const int after = std::max(leagues->AfterPlayers(), 0);
    guiPlayerPosition = position;
    guiBeforePlayerPositions = position - before;
    guiAfterPlayerPositions = position + after;
    reportedPosition = position;
    const int limit = after + before;
    // The page starts above the player but not before place 0: with 3 places before, position 10
    // gives 7 and position 1 gives 0.
    const int from = std::clamp(position - before, 0, position + after);
    const engine::Ref<LeaderboardScrollView> self(this);
    client->GetLeaderboardRequest(limit, from, answer->date, [self, limit](const std::vector<LeaderboardInfo>* page) {
        if (self) self->Page_OnAnswer(page, limit);
    });
}

void LeaderboardScrollView::Page_OnAnswer(const std::vector<LeaderboardInfo>* page, int limit) {
    if (!page) {
        CreateScrollFinishEvent();
        return;
    }
    // Copied, because the routine runs on over several frames, past the end of this callback.
    std::vector<LeaderboardInfo> rows(*page);
    // The server may send more than asked; the board holds what it asked for.
    if (static_cast<int>(rows.size()) > limit) rows.resize(static_cast<std::size_t>(std::max(limit, 0)));
    StartCoroutine(GlobalLeaderboard(reportedPosition, reportedUserId, std::move(rows)));
}

// Keeps the rows in the server's order, without sorting. Ranks here are world places: for position
// 10 with three rows above and two below, the rows above get 7, 8 and 9 and those below get 11 and
// 12.
engine::Routine LeaderboardScrollView::GlobalLeaderboard(int position, std::string userId,
                                                         std::vector<LeaderboardInfo> page) {
    const engine::Ref<LeaderboardScrollView> self(this);
    ClearCells();
    std::vector<GUIPlayerGameCenterCell*> above;
    std::vector<GUIPlayerGameCenterCell*> below;
    HTTPRequestsManager* client = HTTPRequestsManager::InstanceIfExist();
    const LeaderboardInfo* own = client ? client->UserLeaderboardInfo() : nullptr;
    // Without stored info the player's score counts as 0, so entries scoring 0 or more all count
    // as above. An entry equal to the player's score counts as above too.
    const float ownScore = own ? own->value.Score : 0.0f;
    GUIUserGameCenterCell* playerRow = nullptr;
    for (const LeaderboardInfo& entry : page) {
        GUIPlayerGameCenterCell* row = nullptr;
        if (entry.userId == userId) {
            playerRow = TakeRow<GUIUserGameCenterCell>(userCellTemplate);
            if (!playerRow) continue;
            playerRow->SetRank(position);
            row = playerRow;
        } else {
            row = TakeRow<GUIPlayerGameCenterCell>(playerCellTemplate);
            if (!row) continue;
            (ownScore > entry.value.Score ? below : above).push_back(row);
        }
        // The size is reapplied here, so LayoutCells is told not to do it again.
        row->SetSizeValue(row->SizeValue());
        row->SetScore(entry);
        cellsList.emplace_back(row);
    }
    userCell = playerRow;
    for (std::size_t k = 0; k < below.size(); ++k) below[k]->SetRank(position + 1 + static_cast<int>(k));
    for (std::size_t k = 0; k < above.size(); ++k)
        above[k]->SetRank(position - static_cast<int>(above.size()) + static_cast<int>(k));
    guiReturnedBeforePlayerPositions = static_cast<int>(above.size());
    guiReturnedAfterPlayerPositions = static_cast<int>(below.size());

    LayoutCells(false);
    EnableRenederers(false);
    co_await engine::EndOfFrame();
    if (!self) co_return;

    if (userCell) {
        // The index is searched for, because the rank is a world place on this board and would
        // point at the wrong row.
        const auto at =
            std::find_if(cellsList.begin(), cellsList.end(), [&](const auto& r) { return r.get() == userCell.get(); });
        SetCellIndex(static_cast<int>(at - cellsList.begin()), 0.0f, true, [this] {
            HideLoading();
            CreateScrollFinishEvent();
        });
    } else {
        CreateScrollFinishEvent();
    }
    if (LeagueManager* leagues = CachedLeagueManager())
        leagues->SetBestUserDistance(page.empty() ? 0.0f : page.front().value.Score);
    co_await engine::WaitForSeconds(kRenderersDelay);
    if (self) EnableRenederers(true);
}

// [SECTION] Layout

void LeaderboardScrollView::LayoutCells(bool reapplySizes) {
    float sum = 0.0f;
    for (auto& row : cellsList) {
        if (!row) continue;
        engine::Transform* t = row->transform();
        if (contentContainer) {
            t->SetParent(contentContainer.get(), true);
            t->SetAsLastSibling();
        }
        t->SetLocalPosition(Vector3::zero());
        if (reapplySizes) row->SetSizeValue(row->SizeValue());
        sum += row->SizeValue();
    }
    if (snapTransform && contentContainer) snapTransform->SetLocalPosition(contentContainer->localPosition());
    ResetContainer();
    contentLength = sum;
    if (!rootLayouter) return;
    rootLayouter->ResetLayouter();
    rootLayouter->Initialize();
    if (layoutCell) {
        const LayoutCellInfo info{layoutCell->ReceivedType(), layoutCell->CellContentAnchor(),
                                  layoutCell->ReceivedRect()};
        for (GUILayouter* layouter : rootLayouter->GetComponentsInChildren<GUILayouter>(true))
            layouter->RepositionForCell(info);
    }
    rootLayouter->UpdateLayout();
}

void LeaderboardScrollView::EnableRenederers(bool isEnabled) {
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(isEnabled);
}

void LeaderboardScrollView::ChangeCollider(engine::UIItem* button) {
    // The button changes between a full disable and enable, so the teardown still sees the old
    // button and the set-up sees the new one.
    OnDisable();
    backgroundBtn = button;
    OnEnable();
}

void LeaderboardScrollView::HideLoading() {
    CommonUtility::SetObjectActive(loadingAnimation ? loadingAnimation->gameObject() : nullptr, false);
}

void LeaderboardScrollView::SetThresholdsFreeScrolling() {
    for (auto& row : thresholdCellsList)
        if (row) row->SetIsFreeScrolling(true);
}

void LeaderboardScrollView::CreateScrollFinishEvent() { OnScrollFinish().Invoke(); }

// [SECTION] Scrolling

void LeaderboardScrollView::SetCellIndex(int index, float velocity, bool immediately,
                                         engine::Action<> onFinishCallback) {
    // An index outside the list still runs the callback, because callers continue from it: the
    // fake board turns input back on there.
    if (index < 0 || index >= static_cast<int>(cellsList.size())) {
        if (onFinishCallback) onFinishCallback();
        return;
    }
    ScrollTo(cellsList[static_cast<std::size_t>(index)].get(), 0.0f, velocity, immediately, &curve,
             std::move(onFinishCallback));
}

void LeaderboardScrollView::ScrollTo(GUILeaderboardGameCenterBaseCell* finishCell, float offset, float velocity,
                                     bool immediately, const engine::AnimationCurve* scrollCurve,
                                     engine::Action<> finishCallback) {
    const float finish = CentredOffset(finishCell ? finishCell->transform() : nullptr,
                                       finishCell ? finishCell->SizeValue() : 0.0f, offset);
    // This path runs the callback before it returns and starts no timed scroll, so
    // ScrollTimer_OnFinished does not follow.
    if (immediately) {
        SetContentOffsetValue(std::clamp(finish, 0.0f, contentLength));
        if (finishCallback) finishCallback();
        return;
    }
    const bool hasCurve = scrollCurve && scrollCurve->length() > 0;
    StartTimedScroll(finish, velocity, hasCurve ? scrollCurve : nullptr, std::move(finishCallback));
}

void LeaderboardScrollView::Update() {
    // The order of steps matters. A scroll that arrives can start the put-in timer, which then
    // gets its first step in the same frame; a pull-out that ends starts a scroll, which is first
    // stepped in the next frame.
    if (auto step = StepTimedScroll(engine::Time::deltaTime())) {
        if (scrollState == ScrollState::Replace) {
            const float span = finishScrollPosition - startScrollPosition;
            // The share of the way covered: from 400 to 100, a value of 250 gives -150 / -300 =
            // 0.5. With no way to cover it is 1, so the row takes its final rank at once.
            const float t = span != 0.0f ? (step->value - startScrollPosition) / span : 1.0f;
            StepReplace(step->value, t);
        }
        // Handled after StepReplace, so the row has its last rank and position before the put-in
        // begins.
        if (step->arrived) ScrollTimer_OnFinished();
    }
    if (moveInOffsetTimer && moveInOffsetTimer->IsStarted()) moveInOffsetTimer->Update(engine::Time::deltaTime());
    if (moveOutOffsetTimer && moveOutOffsetTimer->IsStarted()) moveOutOffsetTimer->Update(engine::Time::deltaTime());
}

void LeaderboardScrollView::ScrollTimer_OnFinished() {
    if (userCell) ScreenEffects::PlayOnceAtWorld(kCellShine, userCell->transform());
    CreateScrollFinishEvent();
    CellScrollView::ScrollTimer_OnFinished();
    scrollCurve.reset();
    // A plain scroll ends here; only a row move goes on to the put-in.
    if (scrollState != ScrollState::Replace || !fromCell || !moveInOffsetTimer) return;
    // Put-in: open the gap at the target.
    shiftCells.clear();
    const float gap = fromCell->SizeValue() * 0.5f;
    const bool up = indexFromScroll > indexToScroll;
    for (std::size_t i = 0; i < cellsList.size(); ++i) {
        auto& row = cellsList[i];
        if (!row || row.get() == fromCell.get()) continue;
        const int index = static_cast<int>(i);
        // Rows before the slot rise by half a row and the others sink by half, which frees one
        // row. From 5 to 2, rows 0 and 1 rise and the rows from 2 on sink; from 2 to 5, row 5
        // rises too, because the moved row goes in after it.
        const bool atOrAfter = up ? index >= indexToScroll : index > indexToScroll;
        const Vector3 start = row->transform()->localPosition();
        shiftCells.push_back({start, start + Vector3{0.0f, atOrAfter ? -gap : gap, 0.0f}, row->transform()});
    }
    moveInOffsetTimer->SetMaxTime(putDuration);
    moveInOffsetTimer->Start({this, &LeaderboardScrollView::MoveIn_OnFinished});
}

// [SECTION] The row move

void LeaderboardScrollView::Replace(int indexFrom, int indexTo, float velocity,
                                    engine::Action<> onReplaceFinishCallback) {
    const int count = static_cast<int>(cellsList.size());
    if (indexFrom < 0 || indexFrom >= count || indexTo < 0 || indexTo >= count || !moveOutOffsetTimer) {
        if (onReplaceFinishCallback) onReplaceFinishCallback();
        return;
    }
    shiftCells.clear();
    indexFromScroll = indexFrom;
    indexToScroll = indexTo;
    replaceRank = indexFrom;
    fromCell = cellsList[static_cast<std::size_t>(indexFrom)];
    onReplaceFinish = std::move(onReplaceFinishCallback);
    replaceVelocity = velocity;
    scrollState = ScrollState::Replace;
    // A row of size 100 taken from the middle lets the rows above sink by 50 and those below rise
    // by 50. The first and last rows have neighbours on one side only, so these move the full 100.
    const bool edge = indexFrom == 0 || indexFrom == count - 1;
    const float gap = fromCell ? fromCell->SizeValue() * (edge ? 1.0f : 0.5f) : 0.0f;
    for (int i = 0; i < count; ++i) {
        auto& row = cellsList[static_cast<std::size_t>(i)];
        if (!row || i == indexFrom) continue;
        const Vector3 start = row->transform()->localPosition();
        const float shift = i < indexFrom ? -gap : gap;
        shiftCells.push_back({start, start + Vector3{0.0f, shift, 0.0f}, row->transform()});
    }
    moveOutOffsetTimer->SetMaxTime(getDuration);
    moveOutOffsetTimer->Start({this, &LeaderboardScrollView::MoveOut_OnFinished});
}

void LeaderboardScrollView::ApplyShift(float k, float scale) {
    for (auto& shift : shiftCells)
        if (shift.cellTransform)
            shift.cellTransform->SetLocalPosition(Lerp(shift.startPosition, shift.finishPosition, k));
    // The rows move here without a change of the content offset, so the event is fired by hand.
    FireOnContentPositionChangedEvent();
    if (fromCell) fromCell->transform()->SetLocalScale({scale, scale, scale});
}

void LeaderboardScrollView::MoveOut_OnUpdate(Timer* timer, float) {
    const float k = EvaluateOr(getAnimationCurve, timer->CurrentT());
    // With a getScale of 0.2 the row grows from 1 to 1.2 as the gap closes; the put-in reads its
    // curve backwards to shrink it again.
    ApplyShift(k, 1.0f + getScale * k);
}

void LeaderboardScrollView::MoveOut_OnFinished(Timer* timer) {
    if (scrollState != ScrollState::Replace || !fromCell) return;
    MoveOut_OnUpdate(timer, 0.0f);  // the last step lands on the closed gap
    const int to = indexToScroll;
    const float size = fromCell->SizeValue();
    // Aims half a row to the side of the target on which the row goes in: for a size of 100 and a
    // move from 5 to 2 the offset is -50. No callback is needed, since ScrollTimer_OnFinished
    // carries the move on.
    ScrollTo(cellsList[static_cast<std::size_t>(to)].get(), size * (to < indexFromScroll ? -0.5f : 0.5f),
             replaceVelocity, false, &curve, nullptr);
}

void LeaderboardScrollView::MoveIn_OnUpdate(Timer* timer, float) {
    const float t = timer->CurrentT();
    ApplyShift(EvaluateOr(putAnimationCurve, t), 1.0f + getScale * EvaluateOr(putAnimationCurve, 1.0f - t));
}

void LeaderboardScrollView::MoveIn_OnFinished(Timer* timer) {
    MoveIn_OnUpdate(timer, 0.0f);
    scrollState = ScrollState::None;
    if (fromCell) {
        auto at =
            std::find_if(cellsList.begin(), cellsList.end(), [&](const auto& r) { return r.get() == fromCell.get(); });
        if (at != cellsList.end()) {
            auto moved = *at;
            cellsList.erase(at);
            // The index applies after the row is taken out. In A, B, C, D a move from 3 to 1 gives
            // A, D, B, C, and a move from 0 to 2 gives B, C, A, D, so the row ends at
            // indexToScroll both ways.
            const auto index =
                static_cast<std::size_t>(std::clamp(indexToScroll, 0, static_cast<int>(cellsList.size())));
            cellsList.insert(cellsList.begin() + static_cast<std::ptrdiff_t>(index), moved);
        }
    }
    // Taken out and cleared before the call, so the callback can start another Replace without
    // losing the callback it sets.
    engine::Action<> finish = std::move(onReplaceFinish);
    onReplaceFinish = nullptr;
    if (finish) finish();
}

void LeaderboardScrollView::StepReplace(float value, float t) {
    const int span = indexToScroll - indexFromScroll;
    // floor rounds down in both directions. Halfway from 5 to 2 gives -2 and rank 3, and the
    // smallest step already gives 4; halfway from 2 to 5 gives 1 and rank 3, and 5 is reached only
    // at t = 1.
    const int rank = indexFromScroll + static_cast<int>(std::floor(t * static_cast<float>(span)));
    const int count = static_cast<int>(cellsList.size());
    if (rank != replaceRank) {
        const int previous = replaceRank;
        replaceRank = rank;
        if (fromCell) fromCell->SetRank(rank);
        // A curve that overshoots can give a rank outside the list; it is not reported, and the
        // loops below stop at the list's ends.
        if (rank >= 0 && rank < count) {
            ReportPassed(previous, rank);
            OnRecordPositionChange.Invoke();
        }
        // The rows passed so far give way by one.
        if (span < 0) {
            // Renumbered from the start of the move each time, so a step past several rows misses
            // none. From 5 with the rank now 3, row 4 gets 5 and row 3 gets 4.
            for (int i = indexFromScroll - 1; i >= std::max(rank, 0); --i)
                if (auto& row = cellsList[static_cast<std::size_t>(i)]; row) row->SetRank(i + 1);
        } else {
            for (int i = indexFromScroll + 1; i <= std::min(rank, count - 1); ++i)
                if (auto& row = cellsList[static_cast<std::size_t>(i)]; row) row->SetRank(i - 1);
        }
    }
    if (fromCell) {
        const float centre = centerTransform ? centerTransform->localPosition().y : 0.0f;
        const float size = fromCell->SizeValue();
        // The scroll value is subtracted so that the row keeps its place at the centre while the
        // content slides by. A centre of -300, a size of 100 and a value of 250 give -600; the
        // clamp keeps the row inside the content.
        const float y = std::clamp(centre - size * 0.5f - value, -contentLength, -size * 0.5f);
        fromCell->transform()->SetLocalPosition({0.0f, y, 0.0f});
    }
}

void LeaderboardScrollView::ReportPassed(int previousRank, int rank) {
    // A fast move can pass several rows in one frame: each threshold row
    // passed is reported, in the order the moving row meets them.
    const int count = static_cast<int>(cellsList.size());
    const int step = rank < previousRank ? -1 : 1;
    // Starts one past the previous rank and includes the new one: from 5 to 3 it looks at rows 4
    // and 3. This works by index because cellsList keeps its old order until the move ends.
    for (int i = previousRank + step; step < 0 ? i >= rank : i <= rank; i += step) {
        if (i < 0 || i >= count || i == indexFromScroll) continue;
        auto* threshold = dynamic_cast<GUILeagueThresholdCell*>(cellsList[static_cast<std::size_t>(i)].get());
        if (threshold) OnLeagueReach().Invoke(threshold, NextThreshold(threshold));
    }
}

GUILeagueThresholdCell* LeaderboardScrollView::NextThreshold(GUILeagueThresholdCell* reached) const {
    // The order is that of the league list, not of the sorted rows. The last threshold counts as
    // its own next one, and a cell not in the list gives null.
    for (std::size_t i = 0; i < thresholdCellsList.size(); ++i) {
        if (thresholdCellsList[i].get() != reached) continue;
        return i + 1 < thresholdCellsList.size() ? thresholdCellsList[i + 1].get() : reached;
    }
    return nullptr;
}

// [SECTION] Developer overlay

void LeaderboardScrollView::CustomGUI_OnDebugGUI() {
    // The first three values are places worked out for the request, the last two count rows
    // received. Position 10 with 3 places on either side shows 10, 7 and 13. A fake board leaves
    // them unchanged.
    const struct {
        const char* format;
        int value;
        float y;
    } labels[] = {{"Position - {0}", guiPlayerPosition, 250.0f},
                  {"Before - {0}", guiBeforePlayerPositions, 300.0f},
                  {"After - {0}", guiAfterPlayerPositions, 350.0f},
                  {"Server before - {0}", guiReturnedBeforePlayerPositions, 400.0f},
                  {"Server after - {0}", guiReturnedAfterPlayerPositions, 450.0f}};
    for (const auto& label : labels)
        engine::GUI::Label(engine::Rect(0.0f, label.y, 500.0f, 100.0f), engine::Format(label.format, label.value),
                           labelsStyle);
}
