#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    id_ = engine::Debug::AddListener(
        [this](engine::LogType type, const std::string& message, const std::string& trace, const engine::Object*) {
            std::lock_guard lock(mutex_);
            entries_.push_back({type, message, trace});
        });
}

LogCapture::~LogCapture() { engine::Debug::RemoveListener(id_); }

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::messages(engine::LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) {
        if (e.type == type) out.push_back(e.message);
    }
    return out;
}

bool LogCapture::Contains(engine::LogType type, const std::string& text) const {
    for (auto& m : messages(type)) {
        if (m.find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace testsupport
