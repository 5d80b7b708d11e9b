#include <execinfo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The caller's stack, one frame a line, as glibc reads it.
[[gnu::noinline]] std::vector<std::string> OwnStack() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    int first = 0;
    while (first < n && frames[first] != __builtin_return_address(0)) ++first;
    char** symbols = backtrace_symbols(frames, n);
    std::vector<std::string> out(symbols + first, symbols + n);
    std::free(symbols);
    return out;
}

struct Received {
    LogType type;
    std::string message;
    std::string trace;
    const Object* context;
    std::thread::id thread;
};

class DebugTest : public testsupport::EngineTest {
protected:
    int Listen(std::vector<Received>& into, LogListenerThread where, StackTraces traces = StackTraces::Errors) {
        return Debug::AddListener(
            [this, &into](LogType type, const std::string& message, const std::string& trace, const Object* context) {
                std::lock_guard lock(mutex);
                into.push_back({type, message, trace, context, std::this_thread::get_id()});
            },
            where, traces);
    }
    std::mutex mutex;
};

// The trace starts at the frame that logged: below it, it is the logging
// function's own stack, frame for frame.
[[gnu::noinline]] std::vector<std::string> LogTraced(LogType type) {
    std::vector<std::string> own = OwnStack();
    Debug::Write(type, "traced");
    return own;
}

bool IsProblem(LogType type) { return type == LogType::Error || type == LogType::Assert || type == LogType::Exception; }

TEST_F(DebugTest, ProblemsComeWithTheStackOfTheLoggingCallWhereTheListenerAsksForIt) {
    std::vector<Received> traced;
    Listen(traced, LogListenerThread::Logging);
    const LogType types[] = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception};
    for (LogType type : types) {
        SCOPED_TRACE(ToString(type));
        traced.clear();
        const std::vector<std::string> own = LogTraced(type);
        // A listener that asks for no trace gets the entry at once, without one.
        ASSERT_EQ(log->entries().back().type, type);
        EXPECT_EQ(log->entries().back().stackTrace, "");
        // On the frame a problem's trace is not made into text: it arrives
        // from the next frame's queue.
        EXPECT_EQ(traced.size(), IsProblem(type) ? 0u : 1u);
        engine->RunFrame();
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0].type, type);
        EXPECT_EQ(traced[0].message, "traced");
        EXPECT_EQ(traced[0].thread, std::this_thread::get_id());
        if (!IsProblem(type)) {
            EXPECT_EQ(traced[0].trace, "");
            continue;
        }
        auto lines = Lines(traced[0].trace);
        ASSERT_GE(lines.size(), 2u) << traced[0].trace;
        ASSERT_EQ(lines.size(), own.size()) << traced[0].trace;
        EXPECT_TRUE(std::equal(lines.begin() + 1, lines.end(), own.begin() + 1)) << traced[0].trace;
        // The innermost frame is the caller's, in this program.
        EXPECT_NE(lines[0].find(program_invocation_short_name), std::string::npos) << lines[0];
    }
    // The short forms leave their own frame out as well.
    traced.clear();
    Debug::LogError("short");
    Debug::Write(LogType::Error, "long");
    engine->RunFrame();
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(Lines(traced[0].trace).size(), Lines(traced[1].trace).size());
    log->entries();  // marks the problems logged above as expected
}

TEST_F(DebugTest, AListenersEntriesKeepTheirOrderBehindAQueuedProblem) {
    std::vector<Received> traced;
    Listen(traced, LogListenerThread::Logging);
    Debug::LogError("first");
    Debug::LogWarning("between");
    Debug::Log("last");
    EXPECT_TRUE(traced.empty());
    engine->RunFrame();
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0].message, "first");
    EXPECT_FALSE(traced[0].trace.empty());
    EXPECT_EQ(traced[1].message, "between");
    EXPECT_EQ(traced[2].message, "last");
    // With the queue empty again, plain entries come at once.
    Debug::Log("now");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[3].message, "now");
    log->entries();  // marks the problems logged above as expected
}

TEST_F(DebugTest, MainThreadListenersGetOtherThreadsEntriesThroughTheQueue) {
    std::vector<Received> onMain;
    std::vector<Received> anywhere;
    std::vector<Received> removed;
    Listen(onMain, LogListenerThread::Main);
    Listen(anywhere, LogListenerThread::Logging);
    const int gone = Listen(removed, LogListenerThread::Main);
    auto* go = GameObject::Create("Context");

    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        Debug::LogError("from the worker", go);
    });
    t.join();
    ASSERT_EQ(anywhere.size(), 1u);
    EXPECT_EQ(anywhere[0].thread, worker);
    EXPECT_EQ(anywhere[0].context, go);
    EXPECT_TRUE(onMain.empty());  // not before the queue runs
    Debug::RemoveListener(gone);

    engine->RunFrame();
    ASSERT_EQ(onMain.size(), 1u);
    EXPECT_EQ(onMain[0].thread, std::this_thread::get_id());
    EXPECT_EQ(onMain[0].type, LogType::Error);
    EXPECT_EQ(onMain[0].message, "from the worker");
    EXPECT_EQ(onMain[0].trace, anywhere[0].trace);  // the worker's stack, taken when it logged
    EXPECT_FALSE(onMain[0].trace.empty());
    EXPECT_EQ(onMain[0].context, nullptr);
    EXPECT_TRUE(removed.empty());

    // Logged on the main thread, an entry reaches it at once, with its context.
    Debug::LogWarning("here", go);
    ASSERT_EQ(onMain.size(), 2u);
    EXPECT_EQ(onMain[1].context, go);
    engine->RunFrame();
    EXPECT_EQ(onMain.size(), 2u);
    EXPECT_TRUE(log->Contains(LogType::Error, "from the worker"));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One entry of each type, as the log file writes them.
void LogOneOfEach() {
    Debug::Log("a plain line");
    Debug::LogWarning("a warning");
    Debug::LogError("an error");
    Debug::Write(LogType::Assert, "an assert");
    Debug::LogException(std::runtime_error("an exception"));
}
constexpr const char* kOneOfEach =
    "[Log] a plain line\n[Warning] a warning\n[Error] an error\n[Assert] an assert\n[Exception] an exception\n";

TEST_F(DebugTest, TheLogFileHoldsEveryEntryWhateverListensAndTheLastStartsFileIsKept) {
    const std::filesystem::path folder = std::filesystem::path(dataDir()) / "not" / "there" / "yet";
    std::string error;
    ASSERT_TRUE(Debug::OpenLogFile(folder.string(), &error)) << error;
    EXPECT_EQ(Debug::logFilePath(), (folder / "game.log").string());
    LogOneOfEach();
    Debug::SetPrintToStderr(false);  // the terminal's switch, not the file's
    Debug::Log("unprinted");
    Debug::CloseLogFile();
    EXPECT_EQ(Debug::logFilePath(), "");
    Debug::Log("after closing");
    EXPECT_EQ(ReadFile(folder / "game.log"), std::string(kOneOfEach) + "[Log] unprinted\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "game-prev.log"));
    EXPECT_EQ(log->entries().size(), 7u);  // the listener got them all the same

    // Each start begins its file anew and keeps only the one before as game-prev.log.
    for (const char* start : {"second", "third"}) {
        const std::string before = ReadFile(folder / "game.log");
        ASSERT_TRUE(Debug::OpenLogFile(folder.string()));
        EXPECT_EQ(ReadFile(folder / "game.log"), "");
        EXPECT_EQ(ReadFile(folder / "game-prev.log"), before);
        Debug::Log(start);
        Debug::CloseLogFile();
        EXPECT_EQ(ReadFile(folder / "game.log"), std::string("[Log] ") + start + "\n");
    }
}

TEST_F(DebugTest, TheLogFileIsWrittenWithinASecondWithoutAFlushAndAtFlush) {
    ASSERT_TRUE(Debug::OpenLogFile(dataDir()));
    const auto path = std::filesystem::path(dataDir()) / "game.log";
    Debug::Log("soon");
    // The writer's once-a-second turn (generous: a loaded machine is slow).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadFile(path).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadFile(path), "[Log] soon\n");

    // Many threads at once: every line whole, in each thread's order.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& t : threads) t.join();
    Debug::FlushLogFile();
    const auto lines = Lines(ReadFile(path));
    ASSERT_EQ(lines.size(), 1u + 800u + 1u);  // "soon", the threads' lines, the empty tail
    int next[4] = {0, 0, 0, 0};
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        int t = -1, n = -1;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "[Log] thread %d line %d", &t, &n), 2) << lines[i];
        ASSERT_TRUE(t >= 0 && t < 4) << lines[i];
        EXPECT_EQ(n, next[t]++) << lines[i];
    }
    Debug::CloseLogFile();
}

TEST_F(DebugTest, TheTerminalShowsWhatItsSettingAsks) {
    struct Case {
        TerminalLog setting;
        bool listened;
        const char* shown;
    };
    const Case cases[] = {
        {TerminalLog::UnlessListened, true, ""},
        {TerminalLog::UnlessListened, false, kOneOfEach},
        {TerminalLog::Errors, true, "[Error] an error\n[Assert] an assert\n[Exception] an exception\n"},
        {TerminalLog::ErrorsAndWarnings, true,
         "[Warning] a warning\n[Error] an error\n[Assert] an assert\n[Exception] an exception\n"},
        {TerminalLog::All, true, kOneOfEach},
        {TerminalLog::All, false, kOneOfEach},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        SCOPED_TRACE(c.listened);
        if (!c.listened) log.reset();
        Debug::SetTerminalLog(c.setting);
        testing::internal::CaptureStderr();
        LogOneOfEach();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
        if (!c.listened) log = std::make_unique<testsupport::LogCapture>();
        log->entries();  // the errors logged here are the case's own
        log->Clear();
    }
    // With the terminal switched off nothing shows, errors neither.
    Debug::SetPrintToStderr(false);
    testing::internal::CaptureStderr();
    Debug::LogError("silent");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log->Contains(LogType::Error, "silent"));
}

TEST_F(DebugTest, ALogFileThatCannotBeOpenedSaysWhy) {
    const auto blocker = std::filesystem::path(dataDir()) / "a-file";
    std::ofstream(blocker) << "not a folder";
    std::string error;
    EXPECT_FALSE(Debug::OpenLogFile((blocker / "logs").string(), &error));
    EXPECT_NE(error.find((blocker / "logs").string()), std::string::npos) << error;
    EXPECT_EQ(Debug::logFilePath(), "");
    Debug::Log("still logged");
    EXPECT_TRUE(log->Contains(LogType::Log, "still logged"));
}

// Not a DebugTest: the thread-sanitizer run, which forks badly, skips it.
class DebugCrashTest : public testsupport::EngineTest {};

TEST_F(DebugCrashTest, ACrashWritesOutWhatIsBuffered) {
    const std::string folder = dataDir();
    EXPECT_EXIT(
        {
            Debug::OpenLogFile(folder);
            Debug::Log("before the crash");
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(ReadFile(std::filesystem::path(folder) / "game.log"), "[Log] before the crash\n");
}

}  // namespace
