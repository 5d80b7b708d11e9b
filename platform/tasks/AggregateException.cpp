/*
 * Builds the combined text once, in the constructor, so that what() only returns a stored string.
 */
#include "platform/tasks/AggregateException.h"

namespace engine {

AggregateException::AggregateException(std::vector<std::exception_ptr> inner, std::string message)
    : inner_(std::move(inner)), message_(std::move(message)), what_(message_) {
    for (const auto& e : inner_) {
        try {
            // Rethrowing is how the text behind an exception_ptr is reached; a null entry adds
            // nothing.
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what_ += " (" + std::string(ex.what()) + ")";
        } catch (...) {
            what_ += " (unknown exception)";
        }
    }
}

}  // namespace engine
