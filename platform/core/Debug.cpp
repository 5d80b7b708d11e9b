#include "platform/core/Debug.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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
};

struct State {
    std::mutex mutex;
    std::vector<Entry> listeners;
    int nextId = 1;
    bool print = true;
    std::atomic<bool> debugBuild{GAME_DEVELOPMENT_BUILD != 0};
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::Debug", [] {
                       auto& s = state();
                       std::lock_guard lock(s.mutex);
                       s.listeners.clear();
                       s.print = true;
                       s.debugBuild = GAME_DEVELOPMENT_BUILD != 0;
                   }};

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
// public log call), one frame a line; the whole stack when it is not found.
// Searching for the return address, not counting frames, keeps the engine's
// own frames out whatever the compiler inlined or a sanitizer added.
std::string CaptureStackTrace(const void* from) {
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
    if (count <= first) return {};
    char** symbols = backtrace_symbols(frames + first, count - first);
    if (!symbols) return {};
    std::string out;
    for (int i = 0; i < count - first; ++i) {
        if (i) out += '\n';
        out += symbols[i];
    }
    std::free(symbols);
    return out;
}

void DeliverQueued(int id, LogType type, const std::string& text, const std::string& trace) {
    auto& s = state();
    Debug::Listener listener;
    {
        std::lock_guard lock(s.mutex);
        for (auto& e : s.listeners) {
            if (e.id == id) listener = e.listener;
        }
    }
    if (listener) listener(type, text, trace, nullptr);
}

// `caller`: the return address of the public log call.
void Emit(LogType type, std::string_view message, const Object* context, const void* caller) {
    auto& s = state();
    std::vector<Entry> listeners;
    bool print;
    {
        std::lock_guard lock(s.mutex);
        listeners = s.listeners;
        print = s.print;
    }
    std::string text(message);
    if (listeners.empty()) {
        if (print) {
            static std::mutex printMutex;
            std::lock_guard lock(printMutex);
            std::fprintf(stderr, "[%s] %s\n", ToString(type), text.c_str());
        }
        return;
    }
    const std::string trace = CaptureStackTrace(caller);
    const bool onMain = MainThread::IsMainThread();
    for (auto& e : listeners) {
        if (e.thread == LogListenerThread::Main && !onMain) {
            MainThread::Post([id = e.id, type, text, trace] { DeliverQueued(id, type, text, trace); });
        } else {
            e.listener(type, text, trace, context);
        }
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

int Debug::AddListener(Listener listener, LogListenerThread thread) {
    int id;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.listeners.push_back({id, std::move(listener), thread});
    }
    // Entries from other threads reach it through the queue, so make sure
    // the running engine drains it.
    if (thread == LogListenerThread::Main) MainThread::Attach();
    return id;
}

void Debug::RemoveListener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const Entry& e) { return e.id == id; });
}

void Debug::SetPrintToStderr(bool print) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.print = print;
}

bool Debug::isDebugBuild() { return state().debugBuild; }
void Debug::SetDebugBuild(bool on) { state().debugBuild = on; }

}  // namespace engine
