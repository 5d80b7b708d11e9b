#pragma once
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "monetization/VibrationType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/sprites/Sprite.h"
#include "progression/League.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/UniversalScreen.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"

class Board;

// Frames the league leaderboard: starts the board for a run, shows the next
// league's cup, gem reward and distance, shows the decorations of the fake
// or the global board, hands the results screen's touch area to the view,
// vibrates while the player's row climbs, and once the view has settled pays
// each league the row passed, one after another, before OnScrollFinished.
class GUILeaderboardScrollView : public engine::Component {
public:
    struct GUILeagueThresholdCellsPair {
        engine::Ref<GUILeagueThresholdCell> reachedLeagueCell;
        engine::Ref<GUILeagueThresholdCell> nextLeagueCell;  // may be none
    };

    static constexpr float BOARD_APPEARED_DELAY = 0.5f;
    static constexpr const char* CUP_SHINE = "FxBigBoardCupShine";
    static constexpr const char* COIN_SHINE = "FxBigBoardCoinShine";

    engine::Ref<LeaderboardScrollView> leaderboardScrollView;
    engine::Ref<engine::Sprite> cupSprite;
    engine::Ref<engine::Sprite> rewardSprite;
    engine::Ref<engine::Sprite> coinSprite;
    engine::Ref<SpriteTextMesh> rewardLabel;
    engine::Ref<SpriteTextMesh> distanceLabel;
    std::vector<engine::Ref<engine::GameObject>> fakeLeaderBoardObjects;
    std::vector<engine::Ref<engine::GameObject>> globalLeaderBoardObjects;
    float coinFlyingEffectDuration = 0.3f;
    float startReachedLeagueDelay = 0.3f;
    float reachedLeagueDelay = 0.3f;
    VibrationType positionChangeVibrationType = VibrationType::None;

    template <class V>
    void Fields(V& v) {
        v("leaderboardScrollView", leaderboardScrollView);
        v("cupSprite", cupSprite);
        v("rewardSprite", rewardSprite);
        v("coinSprite", coinSprite);
        v("rewardLabel", rewardLabel);
        v("distanceLabel", distanceLabel);
        v("fakeLeaderBoardObjects", fakeLeaderBoardObjects);
        v("globalLeaderBoardObjects", globalLeaderBoardObjects);
        v("coinFlyingEffectDuration", coinFlyingEffectDuration);
        v("startReachedLeagueDelay", startReachedLeagueDelay);
        v("reachedLeagueDelay", reachedLeagueDelay);
        v("positionChangeVibrationType", positionChangeVibrationType);
    }

    // All league rewards have been handed out.
    static engine::Event<>& OnScrollFinished();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the board on the next scheduler tick; a new board starts with no
    // league reached.
    void CreateLeaderboardView(float prevScore, float newScore);
    void SetTopCell(GUILeagueThresholdCell* cell);
    void SetLeague(const League* league);
    void PlayAwardsEffects(const League& reachedLeague);

    const std::vector<GUILeagueThresholdCellsPair>& ThresholdCellList() const { return thresholdCellList; }

private:
    void LeaderboardScrollView_OnLeagueReach(GUILeagueThresholdCell* reached, GUILeagueThresholdCell* next);
    void LeaderboardScrollView_OnRecordPositionChange();
    void Board_OnBoardAppeared(Board* board);
    void MoveTouchArea();
    void LeaderboardScrollView_OnScrollFinish();
    engine::Routine RewardLeagues();
    void Subscribe(bool subscribe);

    engine::Ref<UniversalScreen> universalScreen;
    std::vector<GUILeagueThresholdCellsPair> thresholdCellList;
    engine::Ref<LeaderboardScrollView> subscribedView;
};
