// The older score client's answers and its stored texts: the score record,
// the page, the place with the player's record, the offline high score.
#include <cmath>
#include <string>
#include <vector>

#include "framework/pebblejson/Json.h"
#include "fuzz/FuzzTarget.h"
#include "online/HTTPRequestManager.h"

namespace {

template <class T>
void Read(const std::string& text) {
    auto answer = HTTPRequestsManager::ReadAnswer<T>(text);
    if (!answer) return;
    const std::string written = PebbleJSON::JsonConvert::SerializeObject(*answer);
    auto again = HTTPRequestsManager::ReadAnswer<T>(written);
    if (!again) fuzz::Fail("a taken answer, written back, is refused: " + written);
    if (PebbleJSON::JsonConvert::SerializeObject(*again) != written)
        fuzz::Fail("read, write, read changed: " + written);
}

}  // namespace

FUZZ_TARGET() {
    const std::string text(fuzz::Text(data, size));
    Read<LeaderboardInfo>(text);
    Read<std::vector<LeaderboardInfo>>(text);
    Read<PositionInfo>(text);
    if (auto position = HTTPRequestsManager::ReadAnswer<PositionInfo>(text)) {
        if (position->position < -1 || position->position > HTTPRequestsManager::MaxAnswerPosition)
            fuzz::Fail("a place out of bounds was taken");
        if (position->user && !std::isfinite(position->user->value.Score)) fuzz::Fail("a score that is no number");
    }
    Read<ScoreRequestInfo>(text);
    Read<LeaderboardInfoSave>(text);
}
