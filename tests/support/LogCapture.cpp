#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    id_ = engine::Debug::AddListener(
        [this](engine::LogType type, const std::string& message, const std::string& trace, const engine::Object*) {
            std::lock_guard lock(mutex_);
            entries_.push_back({type, message, trace});
            read_.push_back(false);
        });
}

LogCapture::~LogCapture() { engine::Debug::RemoveListener(id_); }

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

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    read_.clear();
}

std::vector<LogCapture::Entry> LogCapture::UnreadErrors() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto type = entries_[i].type;
        if (!read_[i] &&
            (type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception))
            out.push_back(entries_[i]);
    }
    return out;
}

}  // namespace testsupport
