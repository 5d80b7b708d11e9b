#include "platform/core/Debug.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"

#ifndef GAME_DEVELOPMENT_BUILD
#define GAME_DEVELOPMENT_BUILD 1
#endif

namespace engine {
namespace {

struct Entry {
    int id;
    Debug::Listener listener;
    LogListenerThread thread;
    StackTraces traces;
    // Entries on their way to it through the main thread's queue: while
    // there are any, later ones queue behind them.
    std::shared_ptr<std::atomic<int>> queued;
};

using Listeners = std::vector<Entry>;

struct State {
    std::mutex mutex;
    // Replaced, never changed, so a log call copies one pointer.
    std::shared_ptr<const Listeners> listeners = std::make_shared<Listeners>();
    int nextId = 1;
    bool print = true;
    TerminalLog terminal = TerminalLog::UnlessListened;
    std::atomic<bool> debugBuild{GAME_DEVELOPMENT_BUILD != 0};
};

State& state() {
    static State s;
    return s;
}

// A stack taken at a log call: the return addresses at once, their text
// when the writer thread (or a call off the frame) gets to it.
class PendingTrace {
public:
    explicit PendingTrace(std::vector<void*> frames) : frames_(std::move(frames)) {}
    // Idempotent; any thread.
    void Resolve();
    // Waits for Resolve, on whichever thread it runs.
    const std::string& Wait();

private:
    std::vector<void*> frames_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool resolved_ = false;
    std::string text_;
};

// The log file. Logging threads only append to `pending_`; the disk is
// written by the writer thread once a second, by Flush and Close, and by
// the crash handler, so no frame waits for it.
class LogFile {
public:
    bool Open(const std::string& folder, std::string* error);
    void Close();
    void Append(LogType type, std::string_view text);
    void Flush();
    // Hands a trace to the writer thread, starting it when needed.
    void Symbolise(std::shared_ptr<PendingTrace> trace);
    ~LogFile() { Close(); }
    std::string path() {
        std::lock_guard lock(mutex_);
        return path_;
    }
    // Async-signal context: writes what is pending unless a thread is
    // changing it right now. Best effort: the process is going down.
    void WriteOnCrash();

private:
    void WriterLoop();
    // Under writeMutex_.
    void WriteOut(const std::string& chunk);
    // Under threadMutex_.
    void StartWriter();
    void StopWriter();

    std::mutex threadMutex_;  // starts and stops the writer; taken first
    std::mutex writeMutex_;   // orders the writes; taken before mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    std::deque<std::shared_ptr<PendingTrace>> traces_;
    std::string path_;
    int fd_ = -1;
    bool stop_ = false;
    bool failed_ = false;
    std::thread writer_;
    std::atomic<int> crashFd_{-1};
    std::atomic<bool> changing_{false};
};

LogFile& logFile() {
    static LogFile f;
    return f;
}

// The crash signals whose handlers write the log file out first.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[std::size(kCrashSignals)];
bool crashHandlersInstalled = false;

void OnCrashSignal(int signal, siginfo_t* info, void*) {
    logFile().WriteOnCrash();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    }
    // A fault comes back when the instruction runs again, now to the
    // previous handler; a sent signal is sent again.
    if (!info || info->si_code <= 0) raise(signal);
}

void InstallCrashHandlers() {
    if (crashHandlersInstalled) return;
    struct sigaction action {};
    action.sa_sigaction = &OnCrashSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &action, &previousActions[i]);
    crashHandlersInstalled = true;
}

void RemoveCrashHandlers() {
    if (!crashHandlersInstalled) return;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &previousActions[i], nullptr);
    crashHandlersInstalled = false;
}

bool LogFile::Open(const std::string& folder, std::string* error) {
    Close();
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot make the folder " + folder + ": " + ec.message());
    const fs::path path = fs::path(folder) / Debug::LogFileName;
    // Keeping the last start's log matters less than having this one.
    if (fs::exists(path, ec)) fs::rename(path, fs::path(folder) / Debug::PreviousLogFileName, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
    {
        std::lock_guard write(writeMutex_);
        std::lock_guard lock(mutex_);
        fd_ = fd;
        path_ = path.string();
        stop_ = false;
        failed_ = false;
        pending_.clear();
    }
    crashFd_ = fd;
    InstallCrashHandlers();
    std::lock_guard threads(threadMutex_);
    StartWriter();
    return true;
}

void LogFile::StartWriter() {
    if (writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    writer_ = std::thread([this] { WriterLoop(); });
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit([] { logFile().Close(); }); });
}

void LogFile::StopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void LogFile::Symbolise(std::shared_ptr<PendingTrace> trace) {
    std::lock_guard threads(threadMutex_);
    {
        std::lock_guard lock(mutex_);
        traces_.push_back(std::move(trace));
    }
    StartWriter();
    wake_.notify_all();
}

void LogFile::Close() {
    std::lock_guard threads(threadMutex_);
    StopWriter();
    {
        std::lock_guard lock(mutex_);
        if (fd_ < 0) return;
    }
    Flush();
    RemoveCrashHandlers();
    crashFd_ = -1;
    std::lock_guard write(writeMutex_);
    std::lock_guard lock(mutex_);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    pending_.clear();
}

void LogFile::Append(LogType type, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 || failed_) return;
    changing_ = true;
    pending_ += '[';
    pending_ += ToString(type);
    pending_ += "] ";
    pending_ += text;
    pending_ += '\n';
    changing_ = false;
}

void LogFile::Flush() {
    std::lock_guard write(writeMutex_);
    std::string chunk;
    {
        std::lock_guard lock(mutex_);
        if (fd_ < 0 || pending_.empty()) return;
        changing_ = true;
        chunk.swap(pending_);
        changing_ = false;
    }
    WriteOut(chunk);
}

void LogFile::WriteOut(const std::string& chunk) {
    std::size_t done = 0;
    while (done < chunk.size()) {
        const ssize_t n = ::write(fd_, chunk.data() + done, chunk.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const char* why = n < 0 ? std::strerror(errno) : "nothing was written";
            std::string path;
            {
                std::lock_guard lock(mutex_);
                failed_ = true;
                pending_.clear();
                path = path_;
            }
            // Not through the log: it is what failed.
            std::fprintf(stderr, "[Error] the log file %s cannot be written: %s\n", path.c_str(), why);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void LogFile::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_ || !traces_.empty(); });
        // Traces first: a frame may be waiting for one.
        while (!traces_.empty()) {
            std::shared_ptr<PendingTrace> trace = std::move(traces_.front());
            traces_.pop_front();
            lock.unlock();
            trace->Resolve();
            lock.lock();
        }
        const bool stopping = stop_;
        lock.unlock();
        Flush();
        lock.lock();
        if (stopping && traces_.empty()) return;
    }
}

void LogFile::WriteOnCrash() {
    const int fd = crashFd_.load();
    if (fd < 0 || changing_.load()) return;
    const ssize_t ignored = ::write(fd, pending_.data(), pending_.size());
    (void)ignored;
}

StaticReset reset_{"engine::Debug", [] {
                       logFile().Close();
                       auto& s = state();
                       std::lock_guard lock(s.mutex);
                       s.listeners = std::make_shared<Listeners>();
                       s.print = true;
                       s.terminal = TerminalLog::UnlessListened;
                       s.debugBuild = GAME_DEVELOPMENT_BUILD != 0;
                   }};

void PendingTrace::Resolve() {
    std::lock_guard lock(mutex_);
    if (resolved_) return;
    if (!frames_.empty()) {
        if (char** symbols = backtrace_symbols(frames_.data(), static_cast<int>(frames_.size()))) {
            for (std::size_t i = 0; i < frames_.size(); ++i) {
                if (i) text_ += '\n';
                text_ += symbols[i];
            }
            std::free(symbols);
        }
    }
    resolved_ = true;
    done_.notify_all();
}

const std::string& PendingTrace::Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return resolved_; });
    return text_;
}

bool ShowsOnTerminal(TerminalLog which, LogType type, bool listened) {
    switch (which) {
        case TerminalLog::UnlessListened:
            return !listened;
        case TerminalLog::Errors:
            return type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
        case TerminalLog::ErrorsAndWarnings:
            return type != LogType::Log;
        case TerminalLog::All:
            return true;
    }
    return !listened;
}

}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

namespace {

// The stack from the frame that `from` returns into (the caller of the
// public log call); the whole stack when it is not found. Searching for the
// return address, not counting frames, keeps the engine's own frames out
// whatever the compiler inlined or a sanitizer added.
std::shared_ptr<PendingTrace> CaptureStack(const void* from) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == from) {
            first = i;
            break;
        }
    }
    return std::make_shared<PendingTrace>(std::vector<void*>(frames + first, frames + std::max(first, count)));
}

bool IsProblem(LogType type) { return type == LogType::Error || type == LogType::Assert || type == LogType::Exception; }

// Runs when queued work is run or dropped, so a dropped entry does not hold
// its listener's later ones in the queue for good.
struct QueuedMark {
    explicit QueuedMark(std::shared_ptr<std::atomic<int>> count) : count_(std::move(count)) { ++*count_; }
    QueuedMark(const QueuedMark&) = delete;
    QueuedMark& operator=(const QueuedMark&) = delete;
    ~QueuedMark() { --*count_; }

private:
    std::shared_ptr<std::atomic<int>> count_;
};

void DeliverQueued(int id, LogType type, const std::string& text, PendingTrace* trace) {
    auto& s = state();
    Debug::Listener listener;
    {
        std::lock_guard lock(s.mutex);
        for (auto& e : *s.listeners) {
            if (e.id == id) listener = e.listener;
        }
    }
    if (!listener) return;
    static const std::string none;
    listener(type, text, trace ? trace->Wait() : none, nullptr);
}

// `caller`: the return address of the public log call.
void Emit(LogType type, std::string_view message, const Object* context, const void* caller) {
    auto& s = state();
    std::shared_ptr<const Listeners> listeners;
    bool print;
    TerminalLog terminal;
    {
        std::lock_guard lock(s.mutex);
        listeners = s.listeners;
        print = s.print;
        terminal = s.terminal;
    }
    logFile().Append(type, message);
    if (print && ShowsOnTerminal(terminal, type, !listeners->empty())) {
        static std::mutex printMutex;
        std::lock_guard lock(printMutex);
        std::fprintf(stderr, "[%s] %.*s\n", ToString(type), static_cast<int>(message.size()), message.data());
    }
    if (listeners->empty()) return;
    const std::string text(message);
    const bool onMain = MainThread::IsMainThread();
    const bool engineRuns = Engine::Current() != nullptr;
    std::shared_ptr<PendingTrace> trace;  // taken once, for the first listener that wants it
    bool handedToWriter = false;
    static const std::string none;
    for (const Entry& e : *listeners) {
        const bool traced = e.traces == StackTraces::Errors && IsProblem(type);
        if (traced && !trace) trace = CaptureStack(caller);
        const bool forMain = e.thread == LogListenerThread::Main;
        const bool queued =
            (forMain && !onMain) ||
            (engineRuns && (onMain || forMain) && (traced || (e.traces != StackTraces::None && e.queued->load() > 0)));
        if (!queued) {
            // A trace made text here is off the frame: another thread's, or no engine runs.
            if (traced) trace->Resolve();
            e.listener(type, text, traced ? trace->Wait() : none, context);
            continue;
        }
        if (traced && !handedToWriter) {
            logFile().Symbolise(trace);
            handedToWriter = true;
        }
        auto mark = std::make_shared<QueuedMark>(e.queued);
        MainThread::Post([id = e.id, type, text, entryTrace = traced ? trace : nullptr, mark] {
            DeliverQueued(id, type, text, entryTrace.get());
        });
    }
}

}  // namespace

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    Emit(type, message, context, __builtin_return_address(0));
}

void Debug::Log(std::string_view message, const Object* context) {
    Emit(LogType::Log, message, context, __builtin_return_address(0));
}

void Debug::LogWarning(std::string_view message, const Object* context) {
    Emit(LogType::Warning, message, context, __builtin_return_address(0));
}

void Debug::LogError(std::string_view message, const Object* context) {
    Emit(LogType::Error, message, context, __builtin_return_address(0));
}

void Debug::LogException(const std::exception& e, const Object* context) {
    Emit(LogType::Exception, e.what(), context, __builtin_return_address(0));
}

void Debug::LogException(std::exception_ptr e, const Object* context) {
    if (!e) return;
    std::string text = "unknown exception";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        text = ex.what();
    } catch (...) {
    }
    Emit(LogType::Exception, text, context, __builtin_return_address(0));
}

int Debug::AddListener(Listener listener, LogListenerThread thread, StackTraces traces) {
    int id;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        auto next = std::make_shared<Listeners>(*s.listeners);
        next->push_back({id, std::move(listener), thread, traces, std::make_shared<std::atomic<int>>(0)});
        s.listeners = std::move(next);
    }
    // Entries from other threads reach it through the queue, so make sure
    // the running engine drains it.
    if (thread == LogListenerThread::Main) MainThread::Attach();
    return id;
}

void Debug::RemoveListener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<Listeners>(*s.listeners);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    s.listeners = std::move(next);
}

void Debug::SetPrintToStderr(bool print) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.print = print;
}

void Debug::SetTerminalLog(TerminalLog which) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.terminal = which;
}

bool Debug::OpenLogFile(const std::string& folder, std::string* error) { return logFile().Open(folder, error); }
void Debug::CloseLogFile() { logFile().Close(); }
void Debug::FlushLogFile() { logFile().Flush(); }
std::string Debug::logFilePath() { return logFile().path(); }

bool Debug::isDebugBuild() { return state().debugBuild; }
void Debug::SetDebugBuild(bool on) { state().debugBuild = on; }

}  // namespace engine
