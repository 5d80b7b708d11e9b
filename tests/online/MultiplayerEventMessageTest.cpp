/*
 * Checks that the event records survive a trip through JSON, turn down bad input with an empty
 * result, and print exact log texts. Data goes from a record through ToString to text, and from
 * JSON text through fromString to a result that has to be tested before it is dereferenced. A log
 * text is a readable prefix, followed in some records by the record's JSON, so the prefix must be
 * cut off before that text can be parsed.
 */
#include "online/MultiplayerEventMessage.h"
#include "support/EngineTest.h"

namespace {

TEST(MultiplayerEventMessageTest, RecordsRoundTripThroughTheirJson) {
    MultiplayerEventMessageStartingMatch start;
    start.code = 3;
    start.message = "go";
    start.time = 1.5;
    start.match.id = "m1";
    start.match.mode = 2;
    start.match.players = {{"p1", {{"ready", true}}}, {"p2", nullptr}};
    // The qualified call bypasses virtual dispatch, so the base class's text is parsed here,
    // without the derived prefix.
    auto back = MultiplayerEventMessage::fromString<MultiplayerEventMessageStartingMatch>(
        start.MultiplayerEventMessage::ToString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, 3);

    // The prefix holds no brace, so the first '{' begins the JSON. parse throws if anything
    // follows the closing brace, which also proves the JSON ends the text.
    const std::string json = nlohmann::json::parse(start.ToString().substr(start.ToString().find('{'))).dump();
    auto full = MultiplayerEventMessage::fromString<MultiplayerEventMessageStartingMatch>(json);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->match.id, "m1");
    EXPECT_EQ(full->match.players.at("p1")["ready"], true);
    EXPECT_DOUBLE_EQ(full->time, 1.5);
    EXPECT_FALSE(MultiplayerEventMessage::fromString<MultiplayerEventMessageData>("{broken"));
    // Well-formed JSON with the wrong type: winner is numeric, and the mismatch gives an empty
    // result like a syntax error does, not an exception.
    EXPECT_FALSE(MultiplayerEventMessage::fromString<MultiplayerEventMessageFinish>(R"({"winner":"two"})"));
}

TEST(MultiplayerEventMessageTest, DeepRecordsAreRefusedAndLogTextsNeverThrow) {
    // An "act" nested this deep once exhausted the stack in the read or in ToString.
    for (int depth : {100000, 1000000}) {
        const std::string text = R"({"key":"k","act":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
        EXPECT_FALSE(MultiplayerEventMessage::fromString<MultiplayerEventMessageData>(text)) << depth;
    }
    // The outer object adds one level, so the whole text nests MaxJsonDepth - 1 deep, just inside
    // the limit.
    const int within = engine::MaxJsonDepth - 2;
    const std::string text = R"({"key":"k","act":)" + std::string(within, '[') + std::string(within, ']') + "}";
    auto data = MultiplayerEventMessage::fromString<MultiplayerEventMessageData>(text);
    ASSERT_TRUE(data);
    EXPECT_NE(data->ToString().find(std::string(within, '[')), std::string::npos);
    // Bytes that are not UTF-8 are replaced in the log text, not thrown.
    MultiplayerEventMessagePlayerID player;
    player.player = "p\xff";
    // Only the JSON half is repaired: the prefix keeps the raw byte ff, while the JSON carries ef
    // bf bd, the UTF-8 form of U+FFFD.
    EXPECT_EQ(player.ToString(),
              "; player = p\xff"
              "{\"code\":0,\"message\":\"\",\"player\":\"p\xef\xbf\xbd\",\"time\":0.0}");
}

TEST(MultiplayerEventMessageTest, LogTexts) {
    MultiplayerEventMatch match;
    match.id = "m";
    match.mode = 1;
    // Copied before players is filled, so match still covers the empty list.
    MultiplayerEventMatch withPlayers = match;
    withPlayers.players = {{"a", 1}, {"b", 2}};
    MultiplayerEventMessageFinish finish;
    finish.winner = 2;
    MultiplayerEventMessagePlayerID player;
    player.player = "p9";
    MultiplayerEventMessageData data;
    data.key = "k";
    // A list of name and value pairs becomes a JSON object, here {"x":1}, not an array.
    data.act = {{"x", 1}};
    MultiplayerEventMessageConnectInfo connect;
    connect.match = "m";
    MultiplayerEventMessagePlayerOnline online{"u1", true};
    MultiplayerEventMessageTime time{2.25};
    // The engine's JSON writes members in name order.
    const std::string base = R"("code":0,"message":"")";
    struct Case {
        std::string text;
        std::string expected;
    };
    // Match, online and time print the prefix alone; the other records append their JSON,
    // including fields never set here, such as time as 0.0.
    const Case cases[] = {
        {match.ToString(), "id = m; mode = 1; players = "},
        {withPlayers.ToString(), "id = m; mode = 1; players =  | a |  | b | "},
        {finish.ToString(), "winner = 2{" + base + R"(,"time":0.0,"winner":2})"},
        {player.ToString(), "; player = p9{" + base + R"(,"player":"p9","time":0.0})"},
        {data.ToString(), R"(key = kact = {"x":1}{"act":{"x":1},"code":0,"key":"k","message":"","time":0.0})"},
        {connect.ToString(), R"(match = "m"{"code":0,"match":"m","message":"","time":0.0})"},
        {online.ToString(), "userID = u1; online = True"},
        {time.ToString(), "time = 2.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
