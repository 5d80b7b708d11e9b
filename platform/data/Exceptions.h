#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Typed errors of the value types, so a caller can tell a bad argument from
// bad text or an overflow.
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// A call that is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Text that does not have the expected form.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An arithmetic result outside the type's range.
class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

}  // namespace engine
