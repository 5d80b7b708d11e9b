#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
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
    int Listen(std::vector<Received>& into, LogListenerThread where) {
        return Debug::AddListener(
            [this, &into](LogType type, const std::string& message, const std::string& trace, const Object* context) {
                std::lock_guard lock(mutex);
                into.push_back({type, message, trace, context, std::this_thread::get_id()});
            },
            where);
    }
    std::mutex mutex;
};

// The trace starts at the frame that logged: below it, it is the logging
// function's own stack, frame for frame.
[[gnu::noinline]] void LogAndCompare(LogType type, std::vector<std::string>& own, std::string& trace,
                                     testsupport::LogCapture& log) {
    own = OwnStack();
    Debug::Write(type, "traced");
    trace = log.entries().back().stackTrace;
}

TEST_F(DebugTest, ListenersGetTheTypeAndTheStackTraceOfTheLoggingCall) {
    const LogType types[] = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception};
    for (LogType type : types) {
        SCOPED_TRACE(ToString(type));
        std::vector<std::string> own;
        std::string trace;
        LogAndCompare(type, own, trace, *log);
        EXPECT_EQ(log->entries().back().type, type);
        auto lines = Lines(trace);
        ASSERT_GE(lines.size(), 2u) << trace;
        ASSERT_EQ(lines.size(), own.size()) << trace;
        EXPECT_TRUE(std::equal(lines.begin() + 1, lines.end(), own.begin() + 1)) << trace;
        // The innermost frame is the caller's, in this program.
        EXPECT_NE(lines[0].find(program_invocation_short_name), std::string::npos) << lines[0];
    }
    // The short forms leave their own frame out as well.
    Debug::LogError("short");
    Debug::Write(LogType::Error, "long");
    auto entries = log->entries();
    EXPECT_EQ(Lines(entries[entries.size() - 2].stackTrace).size(), Lines(entries.back().stackTrace).size());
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

}  // namespace
