#pragma once
#include <stdexcept>
#include <string>

namespace engine::android {

// A failure on the Java side of the bridge, as a Java call reports it: the
// Java exception's class ("java.lang.ClassNotFoundException") and its
// message, which names the class or method concerned.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}

    const std::string& javaClass() const { return javaClass_; }

private:
    std::string javaClass_;
};

inline constexpr const char* kClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr const char* kNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr const char* kNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr const char* kIllegalState = "java.lang.IllegalStateException";

}  // namespace engine::android
