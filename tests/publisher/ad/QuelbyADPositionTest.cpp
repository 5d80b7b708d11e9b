/*
 * Checks how the advert records read the SDK's JSON and when a position may be fetched again.
 * Numbers are accepted as text or as JSON numbers, and a bad value is marked invalid, kept at its
 * earlier value or turned into an error state, depending on the record. The records are filled by
 * AsJson, which can be called repeatedly on one object, so what survives from one call to the next
 * matters.
 */
#include <gtest/gtest.h>

#include "publisher/ad/QuelbyADPosition.h"
#include "support/EngineTest.h"

namespace publishertest {
namespace {

// Dereferences the parse result unchecked, so it is only for well-formed text.
QYJsonNode Json(const char* text) { return *QYJsonNode::Parse(text); }

class QuelbyADPositionTest : public testsupport::EngineTest {};

TEST_F(QuelbyADPositionTest, PositionRecordsAreValidOnlyWithKindChannelAndSubType) {
    struct Case {
        const char* json;
        bool valid;
    };
    const Case cases[] = {
        {R"({"ad_type": "2", "channel_ad": "x1", "sub_type": "3"})", true},
        {R"({"ad_type": 1, "channel_ad": "x1", "sub_type": 3})", true},
        {R"({"ad_type": "4", "channel_ad": "x1", "sub_type": "1"})", true},
        {R"({"ad_type": "2", "channel_ad": "x1", "sub_type": "0"})", false},
        {R"({"ad_type": "5", "channel_ad": "x1", "sub_type": "3"})", false},
        {R"({"ad_type": "2", "channel_ad": "", "sub_type": "3"})", false},
        {R"({"ad_type": "2", "sub_type": "3"})", false},
        {R"({"ad_type": "two", "channel_ad": "x1", "sub_type": "3"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new record for each case, so no result can lean on the one before.
        QuelbyADPositionData d(0, 0);
        d.AsJson(Json(c.json));
        EXPECT_EQ(d.IsValid, c.valid);
    }
    // An invalid record still holds the fields it could read, so callers must look at IsValid and
    // not at Kind or ChannelAd alone.
    QuelbyADPositionData noSub(0, 0);
    noSub.AsJson(Json(R"({"ad_type": "2", "channel_ad": "x1"})"));
    EXPECT_FALSE(noSub.IsValid);
    EXPECT_EQ(noSub.Kind, QYADPositionEnum::banner);
    EXPECT_EQ(noSub.ChannelAd, "x1");
}

// A true answer from WaitToFetch means the fetch may go now, and it also restarts the interval, 60
// s here. True at 100 s makes 159 s too early and 160 s right; that answer moves the next time to
// 220 s, so 200 s is refused.
TEST_F(QuelbyADPositionTest, FetchesWaitForTheIntervalAfterTheFirst) {
    engine->SetFixedStep(1.0);
    engine->RunFrames(100);  // t = 100 s
    QuelbyADPosition p(0, 0, engine::Time::realtimeSinceStartup());
    EXPECT_TRUE(p.WaitToFetch());  // the first walk: at once
    engine->RunFrames(59);
    EXPECT_FALSE(p.WaitToFetch());
    engine->RunFrames(1);  // t = 160
    EXPECT_TRUE(p.WaitToFetch());
    engine->RunFrames(40);  // t = 200
    EXPECT_FALSE(p.WaitToFetch());
    // With the last time set to 0, 200 s have passed, more than the 60 needed.
    p.PreTime = 0;  // the banner's refresh
    EXPECT_TRUE(p.WaitToFetch());
}

TEST_F(QuelbyADPositionTest, StatusMessagesKeepEarlierValuesAndMarkUnknownNamesAsErrors) {
    QuelbyADState s;
    s.AsJson(Json(R"({"ad_status": "adShowSuccess", "ad_type": "reward", "is_complete": true,
                      "ad_view_config": "{\"width\": 320, \"height\": 50}", "ad_position_id": "p1"})"));
    EXPECT_EQ(s.State, QYADStateEnum::adShowSuccess);
    EXPECT_EQ(s.Kind, QYADPositionEnum::reward);
    EXPECT_TRUE(s.IsComplete);
    EXPECT_EQ(s.AdViewConfigWidth, 320);
    s.AsJson(Json(R"({"ad_status": "adClose"})"));
    EXPECT_EQ(s.State, QYADStateEnum::adClose);
    EXPECT_TRUE(s.IsComplete);
    EXPECT_EQ(s.AdPositionId, "p1");
    // A present but unrecognised value is read as false and replaces the earlier true; only an
    // absent field keeps it. The word true counts in capitals too.
    s.AsJson(Json(R"({"is_complete": "1"})"));
    EXPECT_FALSE(s.IsComplete);
    s.AsJson(Json(R"({"is_complete": "TRUE"})"));
    EXPECT_TRUE(s.IsComplete);
    s.AsJson(Json(R"({"ad_status": "closed"})"));
    EXPECT_EQ(s.State, QYADStateEnum::adError);
}

// Only the unreadable field keeps its old value: the name moves on to p1 while the interval stays
// 45. A record reused for several entries can therefore carry a number over from the previous one.
TEST_F(QuelbyADPositionTest, IntervalEntriesKeepThePreviousValueForAnUnreadableOne) {
    QuelbyADInterval r;
    r.AsJson(Json(R"({"ad_position": "p0", "interval": "45"})"));
    r.AsJson(Json(R"({"ad_position": "p1", "interval": "abc"})"));
    EXPECT_EQ(r.Adposition, "p1");
    EXPECT_EQ(r.Interval, 45);
    QuelbyADPriority p;
    p.AsJson(Json(R"({"sort": "x", "sub_type": 2})"));
    EXPECT_EQ(p.Sort, 0);
    EXPECT_EQ(p.SubType, 2);
}

}  // namespace
}  // namespace publishertest
