// The older score client's answers and its stored texts: the score record,
// the page, the place with the player's record, the offline high score.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/AnswerRoundTrip.h"
#include "online/HTTPRequestManager.h"

FUZZ_TARGET() {
    const std::string text(fuzz::Text(data, size));
    (void)fuzz::ReadAnswerRoundTrip<LeaderboardInfo>(text);
    (void)fuzz::ReadAnswerRoundTrip<std::vector<LeaderboardInfo>>(text);
    if (auto position = fuzz::ReadAnswerRoundTrip<PositionInfo>(text)) {
        if (position->position < -1 || position->position > HTTPRequestsManager::MaxAnswerPosition)
            fuzz::Fail("a place out of bounds was taken");
        if (position->user && !std::isfinite(position->user->value.Score)) fuzz::Fail("a score that is no number");
    }
    (void)fuzz::ReadAnswerRoundTrip<ScoreRequestInfo>(text);
    (void)fuzz::ReadAnswerRoundTrip<LeaderboardInfoSave>(text);
}
