#include "screens/LeaderboardScrollView.h"

#include "platform/core/StaticState.h"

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
}  // namespace

engine::Event<GUILeagueThresholdCell*, GUILeagueThresholdCell*>& LeaderboardScrollView::OnLeagueReach() {
    return statics().onLeagueReach;
}
engine::Event<>& LeaderboardScrollView::OnScrollFinish() { return statics().onScrollFinish; }
