#include "host/Assertions/HiddenFrames.h"

#include <execinfo.h>

#include <cstdlib>

// The bounds of the section of marked functions, set by the linker.
extern "C" {
extern const char __start_trellis_hidden_frames[] __attribute__((weak));
extern const char __stop_trellis_hidden_frames[] __attribute__((weak));
}

// The marked functions (the hand-kept list): StackFrames::Capture,
// AssertionException's constructor and the failing paths of Assert.

namespace Modules::Trellis::Assertions {

StackFrames StackFrames::Capture() {
    constexpr int kMaxFrames = 128;
    void* buffer[kMaxFrames];
    const int count = ::backtrace(buffer, kMaxFrames);
    StackFrames frames;
    frames.frames_.assign(buffer, buffer + (count > 0 ? count : 0));
    // Frames before this one belong to whatever stands behind backtrace (a
    // sanitizer's interceptor, for one), not to the program's stack.
    std::size_t own = 0;
    while (own < frames.frames_.size() && !IsHidden(frames.frames_[own])) ++own;
    if (own < frames.frames_.size()) frames.frames_.erase(frames.frames_.begin(), frames.frames_.begin() + own);
    return frames;
}

bool StackFrames::IsHidden(const void* returnAddress) {
    if (!__start_trellis_hidden_frames || !returnAddress) return false;
    // One byte back: a call that ends a function returns to the next one.
    const char* pc = static_cast<const char*>(returnAddress) - 1;
    return pc >= __start_trellis_hidden_frames && pc < __stop_trellis_hidden_frames;
}

std::vector<void*> StackFrames::WithoutHidden() const {
    std::vector<void*> kept;
    kept.reserve(frames_.size());
    for (void* f : frames_) {
        if (!IsHidden(f)) kept.push_back(f);
    }
    return kept;
}

std::string StackFrames::Render(const std::vector<void*>& frames) {
    std::string text;
    if (frames.empty()) return text;
    char** symbols = ::backtrace_symbols(frames.data(), static_cast<int>(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text += symbols ? symbols[i] : "?";
        text += '\n';
    }
    std::free(symbols);
    return text;
}

}  // namespace Modules::Trellis::Assertions
