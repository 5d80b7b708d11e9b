#pragma once
#include <stdexcept>
#include <string>

// The plug-in's argument checks: misuse throws an error carrying the message.
class Assert {
public:
    template <class T>
    static void NotNull(const T* argument, const std::string& message) {
        if (!argument) throw std::runtime_error(message);
    }
    static void IsTrue(bool expression, const std::string& message) {
        if (!expression) throw std::runtime_error(message);
    }
};
