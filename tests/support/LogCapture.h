#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace testsupport {

// Collects engine log messages for the life of the object instead of
// printing them, so tests can assert on expected warnings and errors.
// Reading messages marks them as looked at; a test fails when it leaves an
// error or exception nobody looked at: Clear and the capture's end report
// them. While no capture lives, tests/support/Main.cpp's listener fails the
// running test on any error.
class LogCapture {
public:
    struct Entry {
        engine::LogType type;
        std::string message;
        std::string stackTrace;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries() const;
    // Messages of one type, in order.
    std::vector<std::string> messages(engine::LogType type) const;
    // True when some message of the type contains `text`.
    bool Contains(engine::LogType type, const std::string& text) const;
    // Drops every message; unread errors fail the running test first.
    void Clear();
    // Errors, asserts and exceptions no read above has looked at.
    std::vector<Entry> UnreadErrors() const;
    // Fails the running test once for each unread error, then counts them read.
    void ReportUnreadErrors();
    // Captures alive now (the fallback listener stands back while any does).
    static int LiveCount();

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    mutable std::vector<bool> read_;
};

}  // namespace testsupport
