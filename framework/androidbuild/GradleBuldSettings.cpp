/*
 * Registers both settings classes with the engine and turns their tab-separated dependency
 * constants into lists of lines. It also holds the one table that maps an insertion type to its
 * marker, which AddGradleElements reads through GetTagByType.
 */
#include "framework/androidbuild/GradleBuldSettings.h"

#include "framework/androidbuild/AndroidSettingUtils.h"
#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(Modules::General::Android::GradleBuldSettings);
ENGINE_REGISTER_SETTINGS(Modules::General::Android::KXGPGSSettings);

namespace Modules::General::Android {

std::vector<std::string> GradleBuldSettings::DependenciesGradleElements() {
    return AndroidSettingUtils::SplitString(DEPENDENCIES_GRADLE_ELEMENTS);
}

std::map<AndroidGradleTagType, std::string> GradleBuldSettings::TagsInfos() {
    using T = AndroidGradleTagType;
    using S = AndroidGradleTagString;
    return {{T::Dependencies, std::string(S::DEPENDENCIES)},
            {T::Repositories, std::string(S::REPOSITORIES)},
            {T::PluginsAbove, std::string(S::PLUGINSABOVE)},
            {T::PluginsBelow, std::string(S::PLUGINSBELOW)},
            {T::BuildScriptDependencies, std::string(S::BUILDSCRIPTDEPENDENCIES)},
            {T::BuildScriptRepositories, std::string(S::BUILDSCRIPTREPOSITORIES)}};
}

std::string GradleBuldSettings::GetTagByType(AndroidGradleTagType type) {
    // The map is a temporary made by the call, so it is kept in a local while the iterator points
    // into it. A type without an entry gives an empty string, which AddGradleElements logs and
    // skips.
    auto tags = TagsInfos();
    auto it = tags.find(type);
    return it == tags.end() ? std::string() : it->second;
}

std::vector<std::string> KXGPGSSettings::DependenciesGradleElements() {
    return AndroidSettingUtils::SplitString(DEPENDENCIES_GRADLE_ELEMENTS);
}

}  // namespace Modules::General::Android
