/*
 * Drives the reward, interstitial and banner logics through fetch, show and close by feeding them
 * status JSON and then reading their state and the recorded Java calls. Positions are added and
 * sorted first, FetchAd sends a request, and Status plays the answer that moves the logic on. The
 * logics are singletons reached through Instance(), so a test and its helpers work on the same
 * object. Time passes only in RunFrames, which is how the tests reach time-outs and intervals to
 * the half second.
 */
#include <gtest/gtest.h>

#include "../PublisherTestSupport.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/ad/QuelbyADLogic.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/sdk/QYSDK.h"

namespace publishertest {
namespace {

// The logics against the stand-in, which here never answers by itself:
// the tests play the SDK's status messages.
class QuelbyADLogicTest : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        engine::android::EngineCallStandInSettings s;
        s.fetchDelay = s.showDelay = s.closeDelay = 1e6f;
        engine::android::EngineCallStandIn::SetSettings(s);
        QYSDK::Init();
        // Two frames make one second, so 59 frames are 29.5 s and 60 are 30 s; the frame counts in
        // the tests rest on this.
        engine->SetFixedStep(0.5);
    }

    // Fills the singleton of the chosen logic with positions given as id and sort value, all with
    // one interval in seconds. The template argument alone decides which logic gets them; the
    // record's ad_type is the same for each.
    template <class L>
    L* WithPositions(std::initializer_list<std::pair<const char*, int>> positions, float interval = 60) {
        L* logic = QuelbyMoveBehaviourSingleton<L>::Instance();
        for (auto [id, sort] : positions) {
            // The third argument is the time the position counts its interval from, here the
            // moment it is added.
            auto p = std::make_shared<QuelbyADPosition>(0, 0, engine::Time::realtimeSinceStartup());
            p->AsJson(*QYJsonNode::Parse(R"({"ad_type":"1","channel_ad":"c","sub_type":"1"})"));
            p->SetAdAdPositionId(id);
            p->SetPriorityAndInterval(interval, sort);
            logic->AddADPosition(p);
        }
        // Adding does not order the list as far as callers may assume; sorting is a separate step,
        // done once after the last position is in.
        logic->SortADPositionPriority();
        return logic;
    }

    template <class L>
    static void Status(L* logic, const std::string& json) {
        logic->OnAdCallBack(*QYJsonNode::Parse(json));
    }

    // Reads the position id, the first argument of the i-th call since the log was last cleared. A
    // missing call makes at() throw, so tests assert the count first.
    static std::string FetchedId(std::size_t i, const char* method = "fetchRewardAd") {
        return std::get<std::string>(Calls(method).at(i).args.at(0));
    }
};

// With an empty list, fetch and show must do nothing, and even a success answer for an id the
// logic does not hold must neither make it ready nor cause a call.
TEST_F(QuelbyADLogicTest, NoPositionsNoFetchNoShow) {
    auto* logic = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    logic->FetchAd();
    EXPECT_FALSE(logic->ShowAd());
    EXPECT_FALSE(logic->IsADReady());
    Status(logic, R"({"ad_status":"adFetchSuccess","ad_position_id":"a"})");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(QuelbyADLogicTest, SortingIsTheUnstableExchangeSort) {
    auto* logic = WithPositions<QuelbyADRewardLogic>({{"A", 2}, {"B", 2}, {"C", 1}});
    ASSERT_EQ(logic->QuelbyADPositions.size(), 3u);
    // Sorting starts from A2, B2, C1. A stays against B because 2 is not greater than 2, then
    // changes places with C, giving C, B, A. A stable sort would give C, A, B, so replacing the
    // algorithm changes the order in which equal positions are fetched.
    EXPECT_EQ(logic->QuelbyADPositions[0]->AdPositionId(), "C");
    EXPECT_EQ(logic->QuelbyADPositions[1]->AdPositionId(), "B");
    EXPECT_EQ(logic->QuelbyADPositions[2]->AdPositionId(), "A");
}

TEST_F(QuelbyADLogicTest, UnansweredFetchesTimeOutToTheNextPositionAndWrapAfterAWait) {
    auto* logic = WithPositions<QuelbyADRewardLogic>({{"a", 1}, {"b", 2}}, 100);
    logic->FetchAd();
    ASSERT_EQ(Calls("fetchRewardAd").size(), 1u);
    EXPECT_EQ(FetchedId(0), "a");
    engine->RunFrames(59);  // 29.5 s of the 30 s time-out
    EXPECT_EQ(Calls("fetchRewardAd").size(), 1u);
    // Passes the 30 s mark, at 30.5 s, so the unanswered fetch of a is given up and b is asked.
    engine->RunFrames(2);
    ASSERT_EQ(Calls("fetchRewardAd").size(), 2u);
    EXPECT_EQ(FetchedId(1), "b");
    // b times out too (t = 61 s); a waits for its interval (100 s since the
    // positions were read), so the walk waits FetchAgainTime and looks again.
    engine->RunFrames(61);
    EXPECT_EQ(Calls("fetchRewardAd").size(), 2u);
    // Runs from 61 s to 121 s, past the 100 s at which a may be fetched again. The check is for at
    // least three calls, since the exact moment depends on when the waiting walk looks.
    engine->RunFrames(120);
    EXPECT_GE(Calls("fetchRewardAd").size(), 3u);
    EXPECT_EQ(FetchedId(2), "a");
}

TEST_F(QuelbyADLogicTest, AnAnswerAboutAnotherPositionOnlyMarksIt) {
    auto* logic = WithPositions<QuelbyADRewardLogic>({{"a", 1}, {"b", 2}});
    logic->FetchAd();
    // The fetch in progress is for a, so this answer updates only b's own record; the logic's
    // ADState stays at adFetch and still waits for a.
    Status(logic, R"({"ad_status":"adFetchSuccess","ad_position_id":"b"})");
    EXPECT_EQ(logic->QuelybAD["b"]->State, QYADStateEnum::adFetchSuccess);
    EXPECT_EQ(logic->ADState, QYADStateEnum::adFetch);
    EXPECT_FALSE(logic->IsADReady());
}

TEST_F(QuelbyADLogicTest, ShowAndCloseReportCompletionAndStartOver) {
    auto* logic = WithPositions<QuelbyADRewardLogic>({{"a", 1}});
    std::vector<std::pair<bool, std::string>> results;
    logic->OnAdFinshResult = [&](bool c, const std::string& id) { results.emplace_back(c, id); };
    logic->FetchAd();
    Status(logic, R"({"ad_status":"adFetchSuccess","ad_position_id":"a"})");
    ASSERT_TRUE(logic->IsADReady());
    ASSERT_TRUE(logic->ShowAd());
    // Readiness ends with the ShowAd call itself, before the SDK has answered, so the same advert
    // cannot be shown twice.
    EXPECT_FALSE(logic->IsADReady());
    EXPECT_EQ(Calls("showRewardAd").size(), 1u);
    Status(logic, R"({"ad_status":"adShowSuccess","ad_position_id":"a"})");
    // A show longer than the show time-out is not cut short.
    engine->RunFrames(60);
    EXPECT_TRUE(logic->ADShow);
    // Completion comes in this message and the close that follows does not repeat it. The result
    // must still be true, so the flag has to last from here until the close.
    Status(logic, R"({"ad_status":"adShowCmplete","ad_position_id":"a","is_complete":"true"})");
    Status(logic, R"({"ad_status":"adClose","ad_position_id":"a"})");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(true, std::string("a")));
    // The walk started again from the first position, which waits for its
    // interval.
    EXPECT_EQ(logic->ADState, QYADStateEnum::adFinsh);
    // Only 30 s have run and the interval is 60 s, so the walk is active but has sent nothing yet:
    // IsFetching is true while ADState still reads adFinsh.
    EXPECT_TRUE(logic->IsFetching);
}

TEST_F(QuelbyADLogicTest, OneVideosCompletionNeverPaysTheNext) {
    // An interval of 0 lets the position be fetched again at once, so both rounds run without
    // advancing time.
    auto* logic = WithPositions<QuelbyADRewardLogic>({{"a", 1}}, 0);
    std::vector<bool> complete;
    logic->OnAdFinshResult = [&](bool c, const std::string&) { complete.push_back(c); };
    // The first close says complete and the second says nothing. Status records keep earlier
    // values for absent fields, so without a reset between shows the second result would be true
    // as well and grant a reward that was not earned.
    for (const char* close : {R"({"ad_status":"adClose","ad_position_id":"a","is_complete":"true"})",
                              R"({"ad_status":"adClose","ad_position_id":"a"})"}) {
        logic->FetchAd();
        Status(logic, R"({"ad_status":"adFetchSuccess","ad_position_id":"a"})");
        ASSERT_TRUE(logic->ShowAd());
        Status(logic, close);
    }
    EXPECT_EQ(complete, (std::vector<bool>{true, false}));
}

TEST_F(QuelbyADLogicTest, AFailedShowFinishesAndRestartsOneWalk) {
    auto* logic = WithPositions<QuelbyADRewardLogic>({{"a", 1}, {"b", 2}}, 0);
    int finished = 0;
    logic->OnAdFinshResult = [&](bool c, const std::string&) {
        EXPECT_FALSE(c);
        ++finished;
    };
    logic->FetchAd();
    Status(logic, R"({"ad_status":"adFetchSuccess","ad_position_id":"a"})");
    ASSERT_TRUE(logic->ShowAd());
    // From here only calls caused by the failed show are counted, and FetchedId(0) means the first
    // fetch after it. Two fetches would mean two walks running side by side.
    engine::android::JavaCallLog::Clear();
    Status(logic, R"({"ad_status":"adShowFail","ad_position_id":"a"})");
    EXPECT_EQ(finished, 1);
    // One fetch out, from the first position, with its time-out armed.
    ASSERT_EQ(Calls("fetchRewardAd").size(), 1u);
    EXPECT_EQ(FetchedId(0), "a");
    EXPECT_TRUE(logic->TimeOut);
    EXPECT_EQ(logic->ADState, QYADStateEnum::adFetch);
}

TEST_F(QuelbyADLogicTest, InterstitialIsReadyOnlyOnceItsIntervalHasPassed) {
    auto* logic = WithPositions<QuelbyADInterstitialLogic>({{"i", 1}}, 60);
    logic->FetchAd();
    ASSERT_EQ(Calls("fetchInterAd").size(), 1u);
    EXPECT_EQ(Calls("fetchInterAd")[0].args.size(), 3u);  // id, channel ad, sub type text
    Status(logic, R"({"ad_status":"adFetchSuccess","ad_position_id":"i"})");
    EXPECT_FALSE(logic->IsADReady());
    // 59.5 s after the start the fetched advert is still held back; the next frame reaches 60 s
    // and it becomes ready. The interval thus limits showing, while the first fetch went out at
    // once.
    engine->RunFrames(119);
    EXPECT_FALSE(logic->IsADReady());
    engine->RunFrames(1);
    EXPECT_TRUE(logic->IsADReady());
}

TEST_F(QuelbyADLogicTest, BannerShowsWhileEnabledAndItsCloseIsNoFinish) {
    auto* banner = QuelbyMoveBehaviourSingleton<QuelbyADBannerLogic>::Instance();
    banner->SetAdEnable(true);  // before any position: lost
    EXPECT_FALSE(banner->BannerEnable);
    // Returns the same singleton as above, now with a position, so that enabling can take effect.
    banner = WithPositions<QuelbyADBannerLogic>({{"b", 1}}, 60);
    int finished = 0;
    std::vector<bool> shown;
    std::vector<int> sizes;
    banner->OnAdFinshResult = [&](bool, const std::string&) { ++finished; };
    banner->SetAdBannerEnableCallBack([&](bool s, const std::string&) { shown.push_back(s); });
    banner->AddAdBannerSizeCallBack([&](int w, int) { sizes.push_back(w); });
    banner->SetBannerLocation(QYBannerLocationEnum::MiddleDown);
    banner->FetchAd();
    banner->SetAdEnable(true);  // nothing fetched yet: the show routine waits 30 s
    EXPECT_TRUE(banner->WaitToShow);
    Status(banner, R"({"ad_status":"adFetchSuccess","ad_position_id":"b"})");
    EXPECT_TRUE(Calls("showBannerAd").empty());
    // 30.5 s, just past the show routine's wait. The fetch success that came during the wait did
    // not shorten it.
    engine->RunFrames(61);
    auto shows = Calls("showBannerAd");
    ASSERT_EQ(shows.size(), 1u);
    // MiddleDown reaches the SDK as the number 8.
    EXPECT_EQ(shows[0].args[0], engine::android::JavaValue(std::int32_t{8}));
    EXPECT_TRUE(banner->IsBannerShowing);
    // The view size is JSON text inside a JSON string, so it is parsed a second time before the
    // width of 320 reaches the size callback.
    Status(banner,
           R"({"ad_status":"adShowSuccess","ad_position_id":"b","ad_view_config":"{\"width\":320,\"height\":50}"})");
    EXPECT_EQ(sizes, std::vector<int>{320});
    Status(banner, R"({"ad_status":"adClose","ad_position_id":"b"})");
    // Closing a banner is reported through the enable callback, as false, and not through
    // OnAdFinshResult as with a rewarded advert.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    banner->SetAdEnable(false);
    EXPECT_FALSE(banner->BannerEnable);
}

}  // namespace
}  // namespace publishertest
