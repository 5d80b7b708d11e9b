#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

// The system share sheet; this platform has none, so sharing does nothing.
class KXSystemSharingManager {
public:
    KXSystemSharingManager() = delete;

    static void Share(const std::string& /*text*/, const std::string& /*imagePath*/, const std::string& /*url*/) {}
    static void Share(const std::string& /*text*/, const engine::Texture2D* /*image*/, const std::string& /*url*/) {}
    static void Share(const std::string& /*text*/, const std::vector<std::uint8_t>& /*image*/, int /*widthImage*/,
                      int /*heightImage*/, const std::string& /*url*/) {}
};
