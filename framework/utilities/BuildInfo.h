#pragma once
#include <map>
#include <string>
#include <string_view>

// Facts about the build. The flags are fixed: this game ships one build kind.
class BuildInfo {
public:
    static constexpr const char* BuildNumberKey = "BuildNumber";
    static constexpr const char* BranchKey = "GitBranch";
    // The text resource holding the build's key-value facts.
    static constexpr const char* BuildInfoFileResourcePath = "jenkins_build_info";

    static constexpr bool IsDebugBuild() { return false; }
    static constexpr bool IsUaBuild() { return false; }
    static constexpr bool IsChinaBuild() { return false; }

    // The build facts, read once from the text resource (a JSON object of
    // texts); empty when the resource is missing. A resource of another form
    // throws engine::FormatException and is read again at the next use.
    // Main thread only.
    static const std::map<std::string, std::string, std::less<>>& BuildInfoDictionary();
    // The fact stored under key, or the empty text.
    static std::string GetInfoByKey(std::string_view key);
};
