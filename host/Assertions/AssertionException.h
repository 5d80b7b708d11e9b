#pragma once
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "host/Assertions/HiddenFrames.h"

namespace Modules::Trellis::Assertions {

// An error that records where it was made.
class IHasStackFrames {
public:
    virtual ~IHasStackFrames() = default;
    virtual const StackFrames& Frames() const = 0;
};

// A failed assertion. Its stack trace leaves out the assertion facility's
// own frames, so it starts at the code that asserted.
class AssertionException : public std::runtime_error, public IHasStackFrames {
public:
    TRELLIS_HIDDEN_FRAME explicit AssertionException(const std::string& message);

    const StackFrames& Frames() const override { return trace_->frames; }
    // Rendered on the first read, then the same text each time.
    const std::string& StackTrace() const;

private:
    struct Trace {
        StackFrames frames;
        std::once_flag rendered;
        std::string stacktrace;
    };
    std::shared_ptr<Trace> trace_;  // shared by copies of the error
};

namespace ExceptionExtensions {

// The error's frames from the innermost, without those of hidden functions,
// each rendered as one line ending in "\n". Empty for an error that did not
// record its frames.
std::string GetStackTraceWithoutHiddenMethods(const std::exception& error);

}  // namespace ExceptionExtensions

}  // namespace Modules::Trellis::Assertions
