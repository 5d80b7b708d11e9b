#pragma once
#include <string>

namespace engine {

// The stand-in device's date patterns (DateTime custom formats), as a
// device's culture gives them; the defaults are those of an en-US device.
class DeviceDateFormats {
public:
    static constexpr const char* kDefaultShortDatePattern = "M/d/yyyy";
    static constexpr const char* kDefaultGeneralDateTimePattern = "M/d/yyyy h:mm:ss tt";

    static std::string shortDatePattern();
    static void SetShortDatePattern(std::string pattern);
    // The general date and time form (short date, long time).
    static std::string generalDateTimePattern();
    static void SetGeneralDateTimePattern(std::string pattern);
};

}  // namespace engine
