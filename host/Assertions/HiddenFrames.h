#pragma once
#include <string>
#include <vector>

// Marks a function as hidden from stack traces: its frames are left out of
// the traces the assertion facility renders, so a failure points at the
// caller. The mark places the function in one linker section, whose bounds
// are the registry. Keep it to the few non-inline functions listed in
// HiddenFrames.cpp; an override of a marked method needs the mark too.
#define TRELLIS_HIDDEN_FRAME __attribute__((noinline, section("trellis_hidden_frames")))

namespace Modules::Trellis::Assertions {

// Return addresses of the calling thread's frames, innermost first, from
// the caller of Capture on (glibc backtrace).
class StackFrames {
public:
    TRELLIS_HIDDEN_FRAME static StackFrames Capture();

    const std::vector<void*>& Frames() const { return frames_; }
    // The frames outside marked functions.
    std::vector<void*> WithoutHidden() const;
    // Each frame's text (the binary, the symbol where the binary exports
    // it, the offset and the address), one line each ending in "\n".
    static std::string Render(const std::vector<void*>& frames);

    // Whether a return address lies inside a marked function.
    static bool IsHidden(const void* returnAddress);

private:
    std::vector<void*> frames_;
};

}  // namespace Modules::Trellis::Assertions
