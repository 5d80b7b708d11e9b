#pragma once
#include <stdexcept>

namespace PebbleJSON {

// Raised by the reader and writer: text that ends where a token is expected,
// a value that cannot become the requested type, a null where a value type
// was asked for, a converter member that is missing.
class JSONException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace PebbleJSON
