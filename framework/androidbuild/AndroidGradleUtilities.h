/*
 * Ties each kind of Gradle insertion to the marker text that stands for it in a build-script
 * template, and separately lists the places in an Android manifest that have children. A type
 * value leads to a marker and to one of two template paths, and the text routines then insert at
 * that marker in that file. A new insertion type therefore needs an enumerator, a name entry, a
 * marker and a template path. The name tables give readable text for the enum values.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/core/EnumNames.h"

namespace Modules::General::Android {

enum class AndroidGradleTagType : int {
    Dependencies = 0,
    Repositories = 1,
    PluginsAbove = 2,
    PluginsBelow = 3,
    BuildScriptDependencies = 4,
    BuildScriptRepositories = 5
};

// Only the argument's type matters: it picks this overload, and its value is ignored. The table is
// static, so the returned span stays valid after the call.
inline std::span<const engine::EnumEntry<AndroidGradleTagType>> EnumNames(AndroidGradleTagType) {
    using T = AndroidGradleTagType;
    static constexpr engine::EnumEntry<T> names[] = {{T::Dependencies, "Dependencies"},
                                                     {T::Repositories, "Repositories"},
                                                     {T::PluginsAbove, "PluginsAbove"},
                                                     {T::PluginsBelow, "PluginsBelow"},
                                                     {T::BuildScriptDependencies, "BuildScriptDependencies"},
                                                     {T::BuildScriptRepositories, "BuildScriptRepositories"}};
    return names;
}

// The marker comments in the build-script templates.
struct AndroidGradleTagString {
    // Markers are searched for as plain substrings, so the leading "**CUSTOM" is part of the key.
    // It stops the search for this one from hitting "**CUSTOMBUILDSCRIPTDEPENDENCIES**", which
    // ends in the same word.
    static constexpr std::string_view DEPENDENCIES = "**CUSTOMDEPENDENCIES**";
    static constexpr std::string_view REPOSITORIES = "**CUSTOMREPOSITORIES**";
    static constexpr std::string_view PLUGINSABOVE = "**CUSTOMPLUGINSABOVE**";
    static constexpr std::string_view PLUGINSBELOW = "**CUSTOMPLUGINSBELOW**";
    static constexpr std::string_view BUILDSCRIPTDEPENDENCIES = "**CUSTOMBUILDSCRIPTDEPENDENCIES**";
    static constexpr std::string_view BUILDSCRIPTREPOSITORIES = "**CUSTOMBUILDSCRIPTREPOSITORIES**";
};

struct AndroidGradleUtilities {
    // Separates lines inside one text.
    static constexpr char GradleSeparator = '\t';
    static constexpr std::string_view MainTemplate = "Plugins/Android/mainTemplate.gradle";
    static constexpr std::string_view BaseProjectTemplate = "Plugins/Android/baseProjectTemplate.gradle";

    // The template that holds the type's marker, relative to the data
    // folder; empty for a value outside the enum.
    static std::string FilePathByTagType(AndroidGradleTagType type);
};

enum class AndroidManifestParent : int { Manifest = 0, Application = 1, MainActivity = 2 };

inline std::span<const engine::EnumEntry<AndroidManifestParent>> EnumNames(AndroidManifestParent) {
    using T = AndroidManifestParent;
    static constexpr engine::EnumEntry<T> names[] = {
        {T::Manifest, "Manifest"}, {T::Application, "Application"}, {T::MainActivity, "MainActivity"}};
    return names;
}

}  // namespace Modules::General::Android
