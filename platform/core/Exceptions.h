#pragma once
#include <stdexcept>
#include <string>
#include <utility>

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

// A required argument that was not given; the message names the argument.
class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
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

// A call that is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A call on an object that has been disposed; ObjectName() says which.
class ObjectDisposedException : public InvalidOperationException {
public:
    explicit ObjectDisposedException(std::string objectName)
        : InvalidOperationException("Cannot access a disposed object. Object name: '" + objectName + "'."),
          objectName_(std::move(objectName)) {}
    const std::string& ObjectName() const { return objectName_; }

private:
    std::string objectName_;
};

// An operation or mode the object does not offer.
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An object that is not of the type it was expected to be.
class InvalidCastException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A failed read or write of a file or stream.
class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read past the end of a stream.
class EndOfStreamException : public IOException {
public:
    using IOException::IOException;
};

// A case the code has no implementation for.
class NotImplementedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A key a map does not hold.
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Something required was missing where code reached for it.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
