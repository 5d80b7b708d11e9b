/*
 * Tests what the native side reports to the program and what the program asks of it: changes
 * between background and foreground, low memory, dialogs and the records for scores, achievements
 * and profiles. Reports enter through NativeEntries or the managers' own functions; on the main
 * thread they reach subscribers during the call, from another thread with the next frame. Dialog
 * calls need Initialize first and show nothing here, while an answer finds its callback by a key
 * that works once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "framework/native/KXApplicationStateRegister.h"
#include "framework/native/KXMemoryWarningManager.h"
#include "framework/native/KXNativeAchievement.h"
#include "framework/native/KXNativeScore.h"
#include "framework/native/KXNativeUserProfile.h"
#include "framework/native/KXRatePopupManager.h"
#include "framework/native/KXSwipeHandlerManager.h"
#include "framework/native/KXSystemPopupManager.h"
#include "platform/android/NativeEntries.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "support/EngineTest.h"

using namespace engine;
using engine::android::NativeEntries;
using Modules::General::KXApplicationStateRegister;

namespace {

// state() and warning() build a new Action each time, but those for one Recorder compare equal
// because they name the same object and method; unsubscribing depends on that. An Action keeps the
// Recorder's address, so the Recorder must not move while subscribed.
struct Recorder {
    std::vector<bool> states;
    std::vector<std::thread::id> threads;
    int warnings = 0;
    void OnState(bool enteredBackground) {
        states.push_back(enteredBackground);
        threads.push_back(std::this_thread::get_id());
    }
    void OnWarning() { ++warnings; }
    Action<bool> state() { return Action<bool>(this, &Recorder::OnState); }
    Action<> warning() { return Action<>(this, &Recorder::OnWarning); }
};

using NativeStateReportsTest = testsupport::EngineTest;

TEST_F(NativeStateReportsTest, BackgroundAndForegroundReportsReachSubscribersAsEnteredBackground) {
    Recorder r;
    KXApplicationStateRegister::OnApplicationEnteredBackground += r.state();
    // The meaning turns round on the way: the native flag is true for the foreground, the event's
    // is true for the background, so false arrives as true.
    NativeEntries::ReportApplicationState(false);  // went to the background
    NativeEntries::ReportApplicationState(true);
    KXApplicationStateRegister::ApplicationChangedState(7);  // any non-zero is the foreground
    EXPECT_EQ(r.states, (std::vector<bool>{true, false, false}));

    // From another thread the report waits for the main thread.
    std::thread([] { NativeEntries::ReportApplicationState(false); }).join();
    // The reporting thread has ended, yet the count stays at 3 until this thread runs a frame.
    EXPECT_EQ(r.states.size(), 3u);
    engine->RunFrame();
    ASSERT_EQ(r.states.size(), 4u);
    EXPECT_TRUE(r.states[3]);
    EXPECT_EQ(r.threads[3], std::this_thread::get_id());
}

TEST_F(NativeStateReportsTest, SameHandlerTwiceRunsTwiceAndUnsubscribingRemovesOne) {
    Recorder r;
    auto& event = KXApplicationStateRegister::OnApplicationEnteredBackground;
    // A report without listeners is dropped, not kept for later: the next one brings the count to
    // 2, one for each subscription.
    KXApplicationStateRegister::ApplicationChangedState(0);  // nobody listens yet
    event += r.state();
    event += r.state();
    KXApplicationStateRegister::ApplicationChangedState(0);
    EXPECT_EQ(r.states.size(), 2u);
    // Takes away one of two equal subscriptions, so the next report adds one: 2 + 1 = 3.
    event -= r.state();
    KXApplicationStateRegister::ApplicationChangedState(0);
    EXPECT_EQ(r.states.size(), 3u);
    event -= r.state();
    event -= r.state();  // not subscribed: nothing
    KXApplicationStateRegister::ApplicationChangedState(0);
    EXPECT_EQ(r.states.size(), 3u);
    EXPECT_EQ(event.Count(), 0);
}

TEST_F(NativeStateReportsTest, SubscriptionsFromManyThreadsAreAllKept) {
    constexpr int kThreads = 8, kEach = 50;
    // Sized once, because the subscriptions hold the addresses of the elements and growing the
    // vector would move them.
    std::vector<Recorder> recorders(kThreads * kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value since the loop goes on changing it. Each thread uses its own
        // block of 50 recorders, thread 1 for instance 50 to 99, so the threads share nothing but
        // the event.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                KXApplicationStateRegister::OnApplicationEnteredBackground += recorders[t * kEach + i].state();
            // Removes the even entries, 25 of each 50, which leaves 8 * 50 / 2 = 200. As kEach is
            // even, i and t * kEach + i are both even or both odd.
            for (int i = 0; i < kEach; i += 2)
                KXApplicationStateRegister::OnApplicationEnteredBackground -= recorders[t * kEach + i].state();
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(KXApplicationStateRegister::OnApplicationEnteredBackground.Count(), kThreads * kEach / 2);
    KXApplicationStateRegister::ApplicationChangedState(1);
    // Even recorders were removed and must have 0 reports, odd ones stayed and must have exactly
    // 1, which i % 2 gives.
    for (std::size_t i = 0; i < recorders.size(); ++i) EXPECT_EQ(recorders[i].states.size(), i % 2) << i;
}

TEST_F(NativeStateReportsTest, LowMemoryReportReachesRegisteredCallbacks) {
    Recorder r;
    NativeEntries::ReportMemoryWarning();  // nobody listens yet
    KXMemoryWarningManager::RegisterMemoryWarning(r.warning());
    NativeEntries::ReportMemoryWarning();
    EXPECT_EQ(r.warnings, 1);
    // Like the state report, this one counts only once a frame has run, taking the count from 1 to
    // 2.
    std::thread([] { NativeEntries::ReportMemoryWarning(); }).join();
    engine->RunFrame();
    EXPECT_EQ(r.warnings, 2);
    // A newly built Action is enough to unregister, since it equals the one registered.
    KXMemoryWarningManager::UnregisterMemoryWarning(r.warning());
    NativeEntries::ReportMemoryWarning();
    EXPECT_EQ(r.warnings, 2);
}

TEST_F(NativeStateReportsTest, DialogOperationsNeedInitialize) {
    // Run through twice: before Initialize each operation must throw the same text, afterwards
    // none may throw.
    const std::function<void()> operations[] = {
        [] { KXSystemPopupManager::ShowPopupWithoutButtons("t", "m"); },
        [] { KXSystemPopupManager::HidePopupWithoutButtons(); },
        [] { KXSystemPopupManager::ShowPopUp("t", "m", "OK", [] {}); },
        [] {
            KXSystemPopupManager::ShowPopUpWithTwoButtons(
                "t", "m", "A", "B", [] {}, [] {}, false, true);
        },
    };
    for (const auto& op : operations) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "KXSystemPopupManager: You need to Initialize() it first!");
        }
    }
    KXSystemPopupManager::Initialize();
    for (const auto& op : operations) EXPECT_NO_THROW(op());
}

TEST_F(NativeStateReportsTest, DialogsShowNothingAndNeverCallBack) {
    // Without it the calls below would throw.
    KXSystemPopupManager::Initialize();
    int calls = 0;
    KXSystemPopupManager::ShowPopUp("t", "m", "OK", [&] { ++calls; });
    KXSystemPopupManager::ShowPopUpWithTwoButtons(
        "t", "m", "A", "B", [&] { ++calls; }, [&] { ++calls; }, true, true);
    // Gives an answer that had been queued the chance to run before the count is checked.
    engine->RunFrames(3);
    EXPECT_EQ(calls, 0);

    // Only the title is null, so one warning is logged and the call still goes through.
    KXSystemPopupManager::ShowPopupWithoutButtons(std::nullopt, "m");
    // Read before the direct CheckText call below, which passes a null text as well.
    EXPECT_EQ(log->messages(LogType::Warning), (std::vector<std::string>{"Provided value is null"}));
    EXPECT_EQ(KXSystemPopupManager::CheckText(std::nullopt), "");
    EXPECT_EQ(KXSystemPopupManager::CheckText("x"), "x");
}

TEST_F(NativeStateReportsTest, NativeAnswerRunsAStoredCallbackOnce) {
    int calls = 0;
    EXPECT_EQ(KXSystemPopupManager::CheckCallback(nullptr), "");
    // Stores the callback and returns the key by which the native side can answer later. The key
    // is a GUID as text, 32 digits and 4 hyphens, and each stored callback gets another.
    std::string key = KXSystemPopupManager::CheckCallback([&] { ++calls; });
    ASSERT_EQ(key.size(), 36u);
    EXPECT_TRUE(Guid::TryParse(key).has_value());
    EXPECT_NE(KXSystemPopupManager::CheckCallback([] {}), key);

    // Keys that match nothing are ignored without an exception, and so is the null below; the
    // stored callback is not used up by them.
    for (const char* ignored : {"", "not-a-key"}) NativeEntries::ReportPopUpAnswer(ignored);
    KXSystemPopupManager::PopUpManagerCallback(nullptr);
    EXPECT_EQ(calls, 0);
    NativeEntries::ReportPopUpAnswer(key);
    // The first answer took the callback out, so the same key finds nothing the second time and
    // the count stays at 1.
    NativeEntries::ReportPopUpAnswer(key);
    EXPECT_EQ(calls, 1);
}

TEST_F(NativeStateReportsTest, FixedAnswersOfThePlatform) {
    EXPECT_FALSE(KXRatePopupManager::IsAvalaiblePopUp());
    EXPECT_EQ(KXSwipeHandlerManager::PopHistory(), "");
}

TEST_F(NativeStateReportsTest, RecordsGiveTheirDatesAndTexts) {
    // 86,400,000 ms are 24 * 60 * 60 * 1000, exactly one day after the epoch, hence 2 January
    // 1970.
    KXNativeScore score{12, 86'400'000, "12 pts", "p1", 3};
    EXPECT_EQ(score.Date(), DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc));
    // Checked separately, so a date with the right digits but another kind is caught too.
    EXPECT_EQ(score.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(score.ToString(),
              "[KXNativeScore] score = 12, timestampMillis = 86400000, displayScore = 12 pts, playerId = p1, rank = 3");

    KXNativeAchievement a;
    a.id = "ach";
    a.name = "First";
    a.description = "Fly";
    // More than 32 bits can hold, so the field and its formatting must keep 64.
    a.xpValue = 5'000'000'000;
    a.state = KXAchievementState::Revealed;
    a.type = KXAchievementType::Incremental;
    a.lastUpdatedTimestamp = 1'500;
    a.currentSteps = 2;
    a.totalSteps = 10;
    a.revealedImageUri = "r";
    a.unlockedImageUri = "u";
    // The time stamp counts milliseconds: 1500 is one and a half seconds after the epoch.
    EXPECT_EQ(a.LastReportedDate(), DateTime::UnixEpoch.AddMilliseconds(1500));
    // State and type are written by name, and the two step counts are joined as 2/10.
    EXPECT_EQ(a.ToString(),
              "[KXNativeAchievement] id=ach, name=First, desc=Fly, xpValue=5000000000, state=Revealed, "
              "type=Incremental, lastUpdatedTimestamp=1500, steps=2/10, revealedImageUri=r, unlockedImageUri=u");

    KXNativeUserProfile p{"i", "n", "d", "t", "icon", "hi"};
    EXPECT_EQ(
        p.ToString(),
        "[KXNativeUserProfile] id = i, name = n, displayName = d, title = t, iconImageUrl = icon, hiResImageUrl = hi");
}

}  // namespace
