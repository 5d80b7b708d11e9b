// The leaderboard server's answers (the score record, the page, the place):
// what is taken stays within the bounds, and writes back to a text that
// reads to the same answer.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/AnswerRoundTrip.h"
#include "online/HTTPRequestsManager.h"

namespace {

void CheckPlace(int place) {
    if (place < -1 || place > HTTPRequestsManager::MaxAnswerPosition) fuzz::Fail("a place out of bounds was taken");
}

void Check(const LeaderboardInfo& info) {
    if (!std::isfinite(info.value.Score) || std::fabs(info.value.Score) > HTTPRequestsManager::MaxAnswerScore)
        fuzz::Fail("a score out of bounds was taken");
    CheckPlace(info.playerPlace);
    // The board shows the score as a whole number.
    (void)std::to_string(static_cast<long long>(info.value.Score));
}
void Check(const std::vector<LeaderboardInfo>& page) {
    for (const auto& row : page) Check(row);
}
void Check(const GetLeaderboardPosition& position) { CheckPlace(position.position); }

template <class T>
void Read(const std::string& text) {
    if (auto answer = fuzz::ReadAnswerRoundTrip<T>(text)) Check(*answer);
}

}  // namespace

FUZZ_TARGET() {
    const std::string text(fuzz::Text(data, size));
    Read<LeaderboardInfo>(text);
    Read<std::vector<LeaderboardInfo>>(text);
    Read<GetLeaderboardPosition>(text);
}
