#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Turns the GUIDs of editor-made data into project paths through the "guids"
// file of the streaming-assets folder: a JSON object whose members are GUIDs
// and whose values are paths. The file is handled once per process; a
// missing or unreadable file is not tried again.
class GUIDMapper {
public:
    static constexpr const char* GuidsFileName = "guids";

    // The path of the GUID (parsing the map first when needed), or none with
    // a log line when the map lacks it.
    static std::optional<std::string> GUIDToAssetPath(std::string_view guid);
    static void Parse();
    // Parse() unless done already: for start-up code.
    static void RuntimeInitialize();
    static bool IsParsed();
    static const std::map<std::string, std::string, std::less<>>& GuidMap();
};
