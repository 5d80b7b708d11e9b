#include <optional>
#include <string>
#include <vector>

#include "guikit/BundlePrefix.h"
#include "online/GameCenterManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Social.h"
#include "support/EngineTest.h"

using engine::Social;

namespace {

class GameCenterManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Social::SetUserName("Polar");
        // The handler keeps a pointer to this fixture, and the results stay in the order in which
        // they were raised.
        GameCenterManager::OnAuthentication().Add([this](bool result) { results.push_back(result); });
    }
    GameCenterManager* Make() {
        return engine::GameObject::Create("GameCenterManager")->AddComponent<GameCenterManager>();
    }
    // Frames of the fixed step that make up the scaled seconds.
    static int FramesFor(double seconds) { return static_cast<int>(seconds * 60.0); }

    std::vector<bool> results;
};

TEST_F(GameCenterManagerTest, TheOneLoginComesFiveSecondsAfterTheFirstActivationAndIsNotRetried) {
    Social::SetAuthenticationResult(false);
    GameCenterManager* manager = Make();
    // The checks stand ten frames on either side of the delay, so a frame of drift does no harm.
    // With a delay of five seconds they fall at frames 290 and 310.
    engine->RunFrames(FramesFor(GameCenterManager::LoginDelaySeconds) - 10);
    EXPECT_EQ(Social::authenticationRequests(), 0);
    EXPECT_EQ(manager->UserName(), std::nullopt);

    engine->RunFrames(20);
    EXPECT_EQ(Social::authenticationRequests(), 1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(manager->UserName(), std::nullopt);

    // Activating the object again must not start a second countdown, so twice the delay passes
    // with the request count still at 1.
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    engine->RunFrames(FramesFor(GameCenterManager::LoginDelaySeconds) * 2);
    EXPECT_EQ(Social::authenticationRequests(), 1);
}

TEST_F(GameCenterManagerTest, EachLoginAnswerDecidesTheNameAndIsRaised) {
    GameCenterManager* manager = Make();
    Social::SetAuthenticationResult(true);
    manager->LoginUser();
    engine->RunFrames(2);
    EXPECT_EQ(manager->UserName(), "Polar");

    Social::SetAuthenticationResult(false);
    manager->LoginUser();
    engine->RunFrames(2);
    EXPECT_EQ(manager->UserName(), std::nullopt);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(GameCenterManagerTest, ReportsAndLoadsAnswerByTheLoginState) {
    GameCenterManager* manager = Make();
    struct Answers {
        std::optional<bool> reported;
        std::optional<std::string> textAnswer;
        // A successful report passes a null error, which leaves textAnswer empty just as no call
        // would; this flag tells the two apart.
        bool textAnswered = false;
        int loads = 0;
        std::vector<std::string> loadErrors;
    };
    // The callbacks write into the local a by reference, so the frames must run before it is
    // returned.
    auto run = [&]() {
        Answers a;
        manager->ReportScore(std::int64_t{42}, "board", [&](bool done) { a.reported = done; });
        manager->ReportScore("board", 7, [&](const char* error) {
            a.textAnswered = true;
            if (error) a.textAnswer = error;
        });
        auto load = [&](const std::vector<GameCenterManager::GameCenterScore>* scores, const char* error) {
            ++a.loads;
            a.loadErrors.push_back(error ? error : "");
            if (scores) {
                EXPECT_TRUE(scores->empty());
            }
        };
        manager->LoadTopScores("board", 10, load);
        manager->LoadCloseScores("board", 5, load);
        manager->ReportWinsLeaderboardScore(3);
        engine->RunFrames(2);
        return a;
    };

    const Answers out = run();
    EXPECT_EQ(out.reported, false);
    EXPECT_EQ(out.textAnswer, GameCenterManager::NOT_AUTHENTICATED_ERROR_TEXT);
    // Both loads must answer even when logged out, each with the same error text.
    EXPECT_EQ(out.loadErrors, (std::vector<std::string>(2, GameCenterManager::NOT_AUTHENTICATED_ERROR_TEXT)));
    EXPECT_TRUE(Social::ReportedScores().empty());

    Social::SetAuthenticationResult(true);
    manager->LoginUser();
    engine->RunFrames(2);
    const Answers in = run();
    EXPECT_EQ(in.reported, true);
    EXPECT_TRUE(in.textAnswered);
    EXPECT_EQ(in.textAnswer, std::nullopt);
    EXPECT_EQ(in.loadErrors, (std::vector<std::string>(2, "")));
    const auto reports = Social::ReportedScores();
    // Only the three reports of the second run count: 42, then 7, then the wins score. The
    // logged-out run sent none.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].leaderboardId, "board");
    EXPECT_EQ(reports[1].score, 7);
    EXPECT_EQ(reports[2].leaderboardId, BundlePrefix::PrefixLeaderboardID() + "wins");
}

TEST_F(GameCenterManagerTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
    GameCenterManager* manager = Make();
    Social::SetAuthenticationResult(true);
    manager->LoginUser();
    // The login is still unanswered here, so the answer finds no manager on the frames that
    // follow.
    engine::Object::DestroyImmediate(manager->gameObject());
    engine->RunFrames(2);
    EXPECT_TRUE(results.empty());
}

}  // namespace
