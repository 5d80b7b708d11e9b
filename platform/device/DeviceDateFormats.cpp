/*
 * Keeps both date patterns in one function-local static that is built on first use and guarded by
 * one mutex. The getters return copies made while the lock is held, so a caller's string is not
 * touched by a later setter on another thread.
 */
#include "platform/device/DeviceDateFormats.h"

#include <mutex>

#include "platform/core/StaticState.h"

namespace engine {
namespace {

struct Formats {
    std::mutex mutex;
    std::string shortDate = DeviceDateFormats::kDefaultShortDatePattern;
    std::string general = DeviceDateFormats::kDefaultGeneralDateTimePattern;
};

Formats& formats() {
    static Formats f;
    return f;
}

// The strings are assigned one at a time because a struct that holds a std::mutex cannot be
// assigned as a whole.
StaticReset reset_{"engine::DeviceDateFormats", [] {
                       Formats& f = formats();
                       std::lock_guard lock(f.mutex);
                       f.shortDate = DeviceDateFormats::kDefaultShortDatePattern;
                       f.general = DeviceDateFormats::kDefaultGeneralDateTimePattern;
                   }};

}  // namespace

std::string DeviceDateFormats::shortDatePattern() {
    std::lock_guard lock(formats().mutex);
    return formats().shortDate;
}

void DeviceDateFormats::SetShortDatePattern(std::string pattern) {
    std::lock_guard lock(formats().mutex);
    formats().shortDate = std::move(pattern);
}

std::string DeviceDateFormats::generalDateTimePattern() {
    std::lock_guard lock(formats().mutex);
    return formats().general;
}

void DeviceDateFormats::SetGeneralDateTimePattern(std::string pattern) {
    std::lock_guard lock(formats().mutex);
    formats().general = std::move(pattern);
}

}  // namespace engine
