#pragma once
#include <memory>
#include <string>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "online/HTTPRequestsManager.h"
#include "online/LeaderboardInfo.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/gui/GUI.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UIItem.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"
#include "progression/Timer.h"
#include "screens/CellScrollView.h"

class GUILeaderboardGameCenterBaseCell;
class GUILeagueThresholdCell;
class GUIUserGameCenterCell;
class LeagueManager;

// The league leaderboard: other players, the player's row and one threshold
// row per league, by distance. The fake board (while the last league is
// ahead) climbs the player's row past the rows a better run beats and
// reports each league threshold it passes; the global board shows a page of
// the leaderboard server around the player's world position.
class LeaderboardScrollView : public CellScrollView {
public:
    // One row's local-position tween of the row move.
    struct CellShiftDesc {
        engine::Vector3 startPosition;
        engine::Vector3 finishPosition;
        engine::Ref<engine::Transform> cellTransform;
    };
    enum class ScrollState : int { None = 0, ForceScroll = 1, FreeScroll = 2, Replace = 3 };

    engine::AnimationCurve curve;
    engine::TemplateRef playerCellTemplate;
    engine::TemplateRef userCellTemplate;
    engine::TemplateRef leagueThresholdCell;
    engine::AnimationCurve getAnimationCurve;
    float getDuration = 0.5f;
    float getScale = 0.1f;
    engine::AnimationCurve putAnimationCurve;
    float putDuration = 0.5f;
    float scrollVelocity = 800.0f;
    engine::Ref<GUILayouter> rootLayouter;
    engine::Ref<GUILayoutCell> layoutCell;
    engine::Ref<engine::SkeletonAnimation> loadingAnimation;
    engine::Ref<engine::BoxCollider> touchCollider;

    template <class V>
    void Fields(V& v) {
        CellScrollView::Fields(v);
        v("curve", curve);
        v("playerCellTemplate", playerCellTemplate);
        v("userCellTemplate", userCellTemplate);
        v("leagueThresholdCell", leagueThresholdCell);
        v("getAnimationCurve", getAnimationCurve);
        v("getDuration", getDuration);
        v("getScale", getScale);
        v("putAnimationCurve", putAnimationCurve);
        v("putDuration", putDuration);
        v("scrollVelocity", scrollVelocity);
        v("rootLayouter", rootLayouter);
        v("layoutCell", layoutCell);
        v("loadingAnimation", loadingAnimation);
        v("touchCollider", touchCollider);
    }

    // The moving row passed a league threshold row: (reached row, next row or null).
    static engine::Event<GUILeagueThresholdCell*, GUILeagueThresholdCell*>& OnLeagueReach();
    // The board has settled.
    static engine::Event<>& OnScrollFinish();
    // The moving row's rank changed to a row of the list.
    engine::Event<> OnRecordPositionChange;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Builds the board for a run: the distance before it and the run's.
    void CreateLeaderboard(float prevScore, float newScore);
    void SetCellIndex(int index, float velocity, bool immediately, engine::Action<> onFinishCallback);
    void ScrollTo(GUILeaderboardGameCenterBaseCell* finishCell, float offset, float velocity, bool immediately,
                  const engine::AnimationCurve* curve, engine::Action<> finishCallback);
    // The row move from one rank to another.
    void Replace(int indexFrom, int indexTo, float velocity, engine::Action<> onReplaceFinishCallback);
    // Every renderer under the view, inactive ones included.
    void EnableRenederers(bool isEnabled);
    // The view is dragged through `button` from now on.
    void ChangeCollider(engine::UIItem* button);
    void CreateScrollFinishEvent();

    const std::vector<engine::Ref<GUILeaderboardGameCenterBaseCell>>& CellsList() const { return cellsList; }
    const std::vector<engine::Ref<GUILeagueThresholdCell>>& ThresholdCellsList() const { return thresholdCellsList; }
    GUIUserGameCenterCell* UserCell() const;
    ScrollState CurrentScrollState() const { return scrollState; }
    float TouchYCenter() const;
    float TouchHeight() const;
    LeagueManager* CachedLeagueManager();

    void Up(engine::UIItem* item) override { UIScrollView::Up(item); }

protected:
    float ClampScrolled(float value) const override;
    void ScrollTimer_OnFinished() override;

private:
    engine::Routine FakeLeaderboard(float prevScore, float newScore);
    engine::Routine GlobalLeaderboard(int position, std::string userId, std::vector<LeaderboardInfo> page);
    void ReportScore();
    void Score_OnAnswer(const LeaderboardInfo* answer);
    void Position_OnAnswer(const GetLeaderboardPosition* answer);
    void Page_OnAnswer(const std::vector<LeaderboardInfo>* page, int limit);
    // Shuts the rows of an earlier board down.
    void ClearCells();
    template <class T>
    T* TakeRow(const engine::TemplateRef& from);
    void LayoutCells(bool reapplySizes);
    void HideLoading();
    void SetThresholdsFreeScrolling();
    void StepReplace(float value, float t);
    // The threshold rows the moving row passed between two ranks, in order.
    void ReportPassed(int previousRank, int rank);
    GUILeagueThresholdCell* NextThreshold(GUILeagueThresholdCell* reached) const;
    void MoveOut_OnUpdate(Timer* timer, float t);
    void MoveOut_OnFinished(Timer* timer);
    void MoveIn_OnUpdate(Timer* timer, float t);
    void MoveIn_OnFinished(Timer* timer);
    void ApplyShift(float k, float scale);
    void CustomGUI_OnDebugGUI();

    std::vector<engine::Ref<GUILeaderboardGameCenterBaseCell>> cellsList;
    std::vector<engine::Ref<GUILeagueThresholdCell>> thresholdCellsList;
    std::vector<CellShiftDesc> shiftCells;
    engine::Ref<GUILeaderboardGameCenterBaseCell> fromCell;
    engine::Ref<GUIUserGameCenterCell> userCell;
    std::unique_ptr<Timer> moveOutOffsetTimer;
    std::unique_ptr<Timer> moveInOffsetTimer;
    engine::Action<> onReplaceFinish;
    int indexFromScroll = 0;
    int indexToScroll = 0;
    int replaceRank = 0;
    float replaceVelocity = 0.0f;
    ScrollState scrollState = ScrollState::None;
    engine::Ref<LeagueManager> cachedLeagueManager;
    std::string reportedUserId;
    int reportedPosition = 0;

    int guiPlayerPosition = 0;
    int guiBeforePlayerPositions = 0;
    int guiAfterPlayerPositions = 0;
    int guiReturnedBeforePlayerPositions = 0;
    int guiReturnedAfterPlayerPositions = 0;
    engine::GUIStyle labelsStyle;
};
