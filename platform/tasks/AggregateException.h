#pragma once
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// One error standing for several: a faulted task's errors, or those of every
// faulted task of a WhenAll, in order.
class AggregateException : public std::exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner,
                                std::string message = "One or more errors occurred.");

    // The message followed by each inner message in parentheses.
    const char* what() const noexcept override { return what_.c_str(); }
    const std::string& Message() const { return message_; }
    const std::vector<std::exception_ptr>& InnerExceptions() const { return inner_; }
    // The first inner error, or null.
    std::exception_ptr InnerException() const { return inner_.empty() ? nullptr : inner_.front(); }

private:
    std::vector<std::exception_ptr> inner_;
    std::string message_;
    std::string what_;
};

// Work stopped because cancellation was requested.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

// What waiting on, or awaiting, a cancelled task raises.
class TaskCanceledException : public OperationCanceledException {
public:
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
};

}  // namespace engine
