#pragma once
#include <string>
#include <string_view>

namespace engine {

// Where the desktop stand-ins of device services note what they were asked:
// each line goes to the engine log and is appended to one file in the
// persistent data folder. Any thread.
class DeviceLog {
public:
    // "<service>: <line>"
    static void Record(std::string_view service, std::string_view line);
    // The file: persistentDataPath() + "/device-services.log".
    static std::string path();
};

}  // namespace engine
