/*
 * Defines the result values shared by the start-up code and their text for logs.
 */
#pragma once

namespace Modules::General::ServicesInitialization {

enum class InitializationStatus : int { None = 0, Success = 1, Failed = 2, Warning = 3 };

// The member's name ("Failed"), as logs print it.
inline const char* ToString(InitializationStatus status) {
    switch (status) {
        case InitializationStatus::None:
            return "None";
        case InitializationStatus::Success:
            return "Success";
        case InitializationStatus::Failed:
            return "Failed";
        case InitializationStatus::Warning:
            return "Warning";
    }
    // Reached only when an integer outside the enumerators was cast to the type, such as 4.
    return "Unknown";
}

}  // namespace Modules::General::ServicesInitialization
