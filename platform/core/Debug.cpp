#include "platform/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/core/StaticState.h"

#ifndef GAME_DEVELOPMENT_BUILD
#define GAME_DEVELOPMENT_BUILD 1
#endif

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Listener>> listeners;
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
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    auto& s = state();
    std::vector<Listener> listeners;
    bool print;
    {
        std::lock_guard lock(s.mutex);
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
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
    for (auto& l : listeners) l(type, text, context);
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogType::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::LogException(const std::exception& e, const Object* context) {
    Write(LogType::Exception, e.what(), context);
}

void Debug::LogException(std::exception_ptr e, const Object* context) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex, context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", context);
    }
}

int Debug::AddListener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

void Debug::SetPrintToStderr(bool print) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.print = print;
}

bool Debug::isDebugBuild() { return state().debugBuild; }
void Debug::SetDebugBuild(bool on) { state().debugBuild = on; }

}  // namespace engine
