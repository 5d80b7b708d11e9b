#pragma once
#include "platform/core/Event.h"

class GUILeagueThresholdCell;

// The league leaderboard view. Only its static events so far.
class LeaderboardScrollView {
public:
    // The moving row passed a league threshold row: (reached row, next row or null).
    static engine::Event<GUILeagueThresholdCell*, GUILeagueThresholdCell*>& OnLeagueReach();
    // The board has settled.
    static engine::Event<>& OnScrollFinish();
};
