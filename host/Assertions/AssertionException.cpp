/*
 * Records the stack when an assertion error is constructed and turns it into text only when asked.
 */
#include "host/Assertions/AssertionException.h"

namespace Modules::Trellis::Assertions {

AssertionException::AssertionException(const std::string& message)
    : std::runtime_error(message), trace_(std::make_shared<Trace>()) {
    trace_->frames = StackFrames::Capture();
}

const std::string& AssertionException::StackTrace() const {
    // The flag lives in the shared trace, so copies of the error render once between them, even
    // when read from several threads.
    std::call_once(trace_->rendered,
                   [this] { trace_->stacktrace = ExceptionExtensions::GetStackTraceWithoutHiddenMethods(*this); });
    return trace_->stacktrace;
}

namespace ExceptionExtensions {

std::string GetStackTraceWithoutHiddenMethods(const std::exception& error) {
    // A cross-cast: std::exception is unrelated to IHasStackFrames, so the error's dynamic type
    // decides.
    const auto* recorded = dynamic_cast<const IHasStackFrames*>(&error);
    if (!recorded) return {};
    return StackFrames::Render(recorded->Frames().WithoutHidden());
}

}  // namespace ExceptionExtensions

}  // namespace Modules::Trellis::Assertions
