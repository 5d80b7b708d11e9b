#pragma once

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
};
