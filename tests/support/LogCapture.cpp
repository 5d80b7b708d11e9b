/*
 * Stores engine log messages from a listener that lives as long as the capture, and turns problems
 * no test looked at into test failures. Messages and their read flags sit in two vectors kept the
 * same length under one mutex, since a flag is found by its message's index.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace testsupport {
namespace {
std::atomic<int> g_live{0};

bool IsProblem(engine::LogType type) {
    return type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception;
}
}  // namespace

int LogCapture::LiveCount() { return g_live.load(); }

// The count goes up before the listener is added, so the fallback listener doesn't also report an
// error that this capture receives.
LogCapture::LogCapture() {
    ++g_live;
    id_ = engine::Debug::AddListener(
        [this](engine::LogType type, const std::string& message, const std::string& trace, const engine::Object*) {
            std::lock_guard lock(mutex_);
            entries_.push_back({type, message, trace});
            read_.push_back(false);
        });
}

// The listener goes first so that nothing is added during the final report.
LogCapture::~LogCapture() {
    engine::Debug::RemoveListener(id_);
    ReportUnreadErrors();
    --g_live;
}

// Unread problems are copied and flagged under the lock, but failures are raised after it is
// released, because the listener takes the same non-recursive mutex. The flags keep a later Clear
// or the destructor from reporting an error twice.
void LogCapture::ReportUnreadErrors() {
    std::vector<Entry> unread;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (read_[i] || !IsProblem(entries_[i].type)) continue;
            read_[i] = true;
            unread.push_back(entries_[i]);
        }
    }
    for (const auto& e : unread) ADD_FAILURE() << "unexpected error in the log: " << e.message;
}

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    read_.assign(entries_.size(), true);
    return entries_;
}

std::vector<std::string> LogCapture::messages(engine::LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].type != type) continue;
        read_[i] = true;
        out.push_back(entries_[i].message);
    }
    return out;
}

// The search goes on after the first hit so that every matching message is marked as read.
bool LogCapture::Contains(engine::LogType type, const std::string& text) const {
    std::lock_guard lock(mutex_);
    bool found = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].type != type || entries_[i].message.find(text) == std::string::npos) continue;
        read_[i] = true;
        found = true;
    }
    return found;
}

// Reporting takes the mutex itself, so it has to come before the lock here.
void LogCapture::Clear() {
    ReportUnreadErrors();
    std::lock_guard lock(mutex_);
    entries_.clear();
    read_.clear();
}

// Leaves the flags as they are, so these errors still fail the test later unless something else
// reads them.
std::vector<LogCapture::Entry> LogCapture::UnreadErrors() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!read_[i] && IsProblem(entries_[i].type)) out.push_back(entries_[i]);
    }
    return out;
}

}  // namespace testsupport
