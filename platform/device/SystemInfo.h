#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Facts of the stand-in device.
class SystemInfo {
public:
    // A stable identifier of this device: 40 lower-case hexadecimal digits
    // derived from the machine's id and the application identifier (so the
    // machine's own id is not handed out), or a random one for this run when
    // the machine has none. Tests and the runner may set it.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);
    // The device's model name; "Linux PC" for the desktop stand-in unless
    // tests or the runner set another.
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string model);
    // The process's resident memory in bytes; 0 when it cannot be read.
    static std::uint64_t residentMemoryBytes();
};

}  // namespace engine
