/*
 * Exercises local notifications, analytics, social login and the application's focus and quit
 * events. The services keep records that the tests read back, and they also write lines to a
 * device log file, which DeviceFile returns as one string for substring checks. Persistent data
 * goes to a temporary directory owned by the fixture. Social answers arrive through callbacks in
 * the next frame, so those tests run a frame before looking at them, while focus and quit events
 * are reported at once.
 */
#include <fstream>
#include <sstream>

#include "../net/NetTestSupport.h"
#include "platform/device/Analytics.h"
#include "platform/device/ApplicationEvents.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/Social.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// 100 ns ticks of a local date and time.
std::int64_t Ticks(int year, int month, int day, int hour, int minute, int second) {
    // Days from 0001-01-01 by the civil calendar.
    const int y = month <= 2 ? year - 1 : year;
    // Years start in March here, so the leap day is the last day of a year, and 400 such years
    // always have 146097 days. For 2024-05-01, y is 2024, era is 5 and yoe is 24. The plain
    // division is right only for years that are not negative.
    const int era = y / 400;
    const int yoe = y - era * 400;
    // Counts months from March as 0 and gives the days before the month plus the day. May is month
    // 2: (153 * 2 + 2) / 5 is 61, the days of March and April, so May 1 has doy 61.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // Adds a leap day every fourth year except each hundredth. For yoe 24 and doy 61 this is 8760
    // + 6 - 0 + 61 = 8827.
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 days separate 0000-03-01 from 1970-01-01. The example gives 5 * 146097 + 8827 -
    // 719468 = 19844. Widening era first keeps the arithmetic in 64 bits.
    const std::int64_t daysFrom1970 = std::int64_t(era) * 146097 + doe - 719468;
    // Moves the origin from 1970-01-01 to 0001-01-01, which lies 719162 days earlier, so that
    // first day becomes day 0 and its midnight tick 0.
    const std::int64_t days = daysFrom1970 + 719162;
    // The 64-bit day count widens the whole sum before the scaling to ten million ticks a second,
    // which would overflow an int.
    return ((days * 86400) + hour * 3600 + minute * 60 + second) * 10'000'000LL;
}

class DeviceServicesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetPersistentDataPath(dir.path().string());
    }
    // Opens the file anew on each call and so sees what has been written up to then. If the file
    // cannot be opened the result is empty, and the searches for expected text fail.
    std::string DeviceFile() const {
        std::ifstream in(DeviceLog::path());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nettest::TempDir dir;
};

TEST_F(DeviceServicesTest, NotificationsAreRecordedWithTheirFireTimes) {
    LocalNotifications::RegisterNotificationChannel(
        {"default_channel", "Application Notifications", "All application android notifications"});
    const int first = LocalNotifications::SendNotification(
        {"Penguin", "Come back", "app_icon_small", "app_icon_large", Ticks(2024, 5, 1, 10, 30, 0)}, "default_channel");
    const int second = LocalNotifications::SendNotification(
        {"Penguin", "Gift ready", "app_icon_small", "app_icon_large", Ticks(2024, 12, 31, 21, 59, 59)},
        "default_channel");
    // Ids start at 1, which also requires that nothing is left over from an earlier test.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    auto scheduled = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].notification.fireTime, Ticks(2024, 5, 1, 10, 30, 0));
    EXPECT_EQ(scheduled[1].channelId, "default_channel");
    EXPECT_EQ(scheduled[1].notification.text, "Gift ready");

    const std::string file = DeviceFile();
    // The caller gave no importance; 3 is what the channel gets by default.
    EXPECT_NE(file.find("Notifications: register channel default_channel \"Application Notifications\" importance 3"),
              std::string::npos);
    EXPECT_NE(file.find("Notifications: send 1 on default_channel at 2024-05-01T10:30:00 \"Penguin\" \"Come back\""),
              std::string::npos);
    EXPECT_NE(file.find("send 2 on default_channel at 2024-12-31T21:59:59"), std::string::npos);
    // The same line must reach the engine log as well as the device file.
    EXPECT_TRUE(log->Contains(LogType::Log, "Notifications: send 1 on default_channel at 2024-05-01T10:30:00"));

    LocalNotifications::CancelNotification(first);
    // No notification has this id, so the call must leave the remaining one alone.
    LocalNotifications::CancelNotification(99);
    scheduled = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, second);
    LocalNotifications::CancelAllNotifications();
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
    EXPECT_NE(DeviceFile().find("Notifications: cancel all"), std::string::npos);

    // Ids keep counting after a cancel.
    EXPECT_EQ(LocalNotifications::SendNotification({"t", "x", "", "", Ticks(2025, 1, 1, 0, 0, 0)}, "default_channel"),
              3);
}

TEST_F(DeviceServicesTest, TickTextCoversTheCalendarsEdges) {
    EXPECT_EQ(FormatTicks(0), "0001-01-01T00:00:00");
    EXPECT_EQ(FormatTicks(Ticks(1970, 1, 1, 0, 0, 0)), "1970-01-01T00:00:00");
    // 2000 is a leap year because it divides by 400, while 2100 is not, so there March 1 follows
    // February 28.
    EXPECT_EQ(FormatTicks(Ticks(2000, 2, 29, 23, 59, 59)), "2000-02-29T23:59:59");
    EXPECT_EQ(FormatTicks(Ticks(2100, 3, 1, 12, 0, 0)), "2100-03-01T12:00:00");
    // One tick short of the next second. The fraction is cut off, not rounded; rounding up would
    // carry through every field into the year 10000.
    EXPECT_EQ(FormatTicks(Ticks(9999, 12, 31, 23, 59, 59) + 9'999'999), "9999-12-31T23:59:59");
}

TEST_F(DeviceServicesTest, AnUnregisteredChannelIsWarnedAbout) {
    // The missing channel costs only a warning: the notification is still scheduled.
    LocalNotifications::SendNotification({"t", "x", "", "", 0}, "nowhere");
    EXPECT_TRUE(log->Contains(LogType::Warning, "Notification channel is not registered: nowhere"));
    EXPECT_EQ(LocalNotifications::ScheduledNotifications().size(), 1u);
}

TEST_F(DeviceServicesTest, AnalyticsRecordsCustomEventsWithTheirParameters) {
    EXPECT_EQ(Analytics::CustomEvent("video_request"), AnalyticsResult::Ok);
    EXPECT_EQ(
        Analytics::CustomEvent("offerwall_get_reward", {{"value", std::int64_t(25)}, {"where", std::string("menu")}}),
        AnalyticsResult::Ok);
    EXPECT_EQ(Analytics::CustomEvent(""), AnalyticsResult::InvalidData);
    Analytics::SetEnabled(false);
    EXPECT_EQ(Analytics::CustomEvent("dropped"), AnalyticsResult::AnalyticsDisabled);

    auto events = Analytics::RecordedEvents();
    // The empty name and the event sent while disabled are refused without being recorded, which
    // leaves two of the four.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "offerwall_get_reward");
    EXPECT_EQ(std::get<std::int64_t>(events[1].parameters.at("value")), 25);
    const std::string file = DeviceFile();
    EXPECT_NE(file.find("Analytics: custom event video_request {}"), std::string::npos);
    // Integers are written bare and strings in quotes, so the parameter's type shows in the log.
    EXPECT_NE(file.find("Analytics: custom event offerwall_get_reward {\"value\":25,\"where\":\"menu\"}"),
              std::string::npos);
}

TEST_F(DeviceServicesTest, SocialLoginAnswersInTheNextFrame) {
    Social::LocalUser& user = Social::localUser();
    std::vector<bool> answers;
    user.Authenticate([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(user.userName(), "");
    engine->RunFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(user.authenticated());
    EXPECT_EQ(user.userName(), "Player");

    std::vector<bool> reports;
    Social::ReportScore(1234, "com.game.distance", [&](bool ok) { reports.push_back(ok); });
    // Lets the first report be answered before the login is changed below.
    engine->RunFrames(1);

    // A failed login after a good one logs the user out.
    Social::SetAuthenticationResult(false);
    user.Authenticate([&](bool ok) { answers.push_back(ok); });
    engine->RunFrames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(user.userName(), "");
    // Reporting without a login still calls back, with false, but the score is not stored, so only
    // 1234 remains in the list.
    Social::ReportScore(99, "com.game.wins", [&](bool ok) { reports.push_back(ok); });
    engine->RunFrames(1);

    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    ASSERT_EQ(Social::ReportedScores().size(), 1u);
    EXPECT_EQ(Social::ReportedScores()[0].score, 1234);
    // Counts requests, not successes: the refused login is the second one.
    EXPECT_EQ(Social::authenticationRequests(), 2);
    EXPECT_NE(DeviceFile().find("Social: report score 99 to com.game.wins refused: not authenticated"),
              std::string::npos);
}

// Keeps every focus change in order, so a repeated report would show up as an extra entry.
class FocusProbe : public Component {
public:
    std::vector<bool> focus;
    bool quit = false;
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    void OnApplicationQuit() override { quit = true; }
};

TEST_F(DeviceServicesTest, FocusAndQuitReachComponentsAndListeners) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    std::vector<bool> heard;
    int quitting = 0;
    ApplicationEvents::focusChanged().Add([&](bool f) { heard.push_back(f); });
    ApplicationEvents::quitting().Add([&] { ++quitting; });

    // The application starts out focused, so this first loss already counts as a change.
    ApplicationEvents::SetFocus(false);
    ApplicationEvents::SetFocus(false);  // no change, no report
    ApplicationEvents::SetFocus(true);
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    ApplicationEvents::RequestQuit();
    EXPECT_EQ(quitting, 1);
    EXPECT_TRUE(probe->quit);
    EXPECT_TRUE(engine->quitRequested());
    // Searching for the three lines as one string proves their order and that nothing was logged
    // between them, such as a second loss of focus.
    EXPECT_NE(DeviceFile().find("Application: focus lost\nApplication: focus gained\nApplication: quit\n"),
              std::string::npos);
}

// The service gets the parameters in the order the caller wrote them;
// two sets of the same pairs are equal in any order.
TEST_F(DeviceServicesTest, AnalyticsParametersKeepTheCallersOrder) {
    AnalyticsParameters parameters;
    parameters["minutes_in_game"] = 2.5;
    parameters["internet"] = std::string("yes");
    parameters["ability_not_activated"] = std::int64_t(0);
    parameters["internet"] = std::string("no");  // a rewrite keeps its place
    EXPECT_EQ(Analytics::CustomEvent("match_finish", parameters), AnalyticsResult::Ok);
    // The order is that of first insertion, neither sorted nor moved by the rewrite: "internet"
    // stays second but carries "no".
    EXPECT_NE(DeviceFile().find(R"(custom event match_finish {"minutes_in_game":2.5,"internet":"no",)"
                                R"("ability_not_activated":0})"),
              std::string::npos);

    const AnalyticsParameters reordered = {
        {"ability_not_activated", std::int64_t(0)}, {"internet", std::string("no")}, {"minutes_in_game", 2.5}};
    EXPECT_EQ(parameters, reordered);
    // Sharing a pair is not enough for equality; the sets must match completely.
    EXPECT_NE(parameters, (AnalyticsParameters{{"internet", std::string("no")}}));
    // In an initializer list the first value of a repeated key wins, unlike assignment through the
    // brackets above, where the last one does.
    const AnalyticsParameters repeated = {{"a", std::int64_t(1)}, {"a", std::int64_t(2)}};
    EXPECT_EQ(repeated.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(repeated.at("a")), 1);
    EXPECT_THROW(static_cast<void>(repeated.at("b")), std::out_of_range);
}

}  // namespace
