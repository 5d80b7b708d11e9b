#pragma once
#include <string>

// A player of the platform games service.
struct KXNativeUserProfile {
    std::string id;
    std::string name;
    std::string displayName;
    std::string title;
    std::string iconImageUri;
    std::string hiResImageUri;

    std::string ToString() const;
};
