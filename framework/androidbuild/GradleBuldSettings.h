/*
 * Declares two settings singletons, one for the framework's own Gradle insertions and one for
 * game-services sign-in. Each pairs editable fields, listed to a visitor by Fields, with a fixed
 * list of dependencies in one tab-separated constant. The static methods split that constant or
 * look up markers without needing an instance.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "framework/androidbuild/AndroidBuildSettings.h"

namespace Modules::General::Android {

// The build-script insertions of the framework itself.
class GradleBuldSettings : public ScriptableSingleton<GradleBuldSettings> {
public:
    // Adjacent literals join into one string, and the tabs at their ends are the separators: four
    // tabs give five lines. The last literal has none, since a tab there would add an empty line.
    // The "//" entry is a line like the others and is returned with them.
    static constexpr std::string_view DEPENDENCIES_GRADLE_ELEMENTS =
        "implementation \"androidx.appcompat:appcompat:1.1.0\"\t"
        "implementation \"androidx.core:core:1.1.0\"\t"
        "// implementation of the analytics library, switched off\t"
        "implementation 'com.google.code.gson:gson:2.8.2'\t"
        "implementation 'org.jsoup:jsoup:1.8.3'";

    std::vector<std::string> files;
    AndroidBuildSettings androidSettings;
    std::map<std::string, std::string> versionGradleTags;

    // The visitor receives each field by reference with its name, so the same list can serve for
    // reading and writing. A field left out here is invisible to it.
    template <class V>
    void Fields(V& v) {
        v("files", files);
        v("androidSettings", androidSettings);
        v("versionGradleTags", versionGradleTags);
    }

    // Hands out the member itself, so changes through the reference change these settings.
    AndroidBuildSettings& AndroidSettings() { return androidSettings; }
    static std::vector<std::string> DependenciesGradleElements();
    // A new type-to-marker map at each call.
    static std::map<AndroidGradleTagType, std::string> TagsInfos();
    // The type's marker; empty when it has none.
    static std::string GetTagByType(AndroidGradleTagType type);
    const std::vector<std::string>& Files() const { return files; }
};

// The settings of the platform's game-services sign-in.
class KXGPGSSettings : public ScriptableSingleton<KXGPGSSettings> {
public:
    static constexpr std::string_view DEPENDENCIES_GRADLE_ELEMENTS =
        "implementation 'com.google.android.gms:play-services-auth:16.0.1'\t"
        "implementation 'com.google.android.gms:play-services-games:17.0.0'\t"
        "implementation \"androidx.fragment:fragment:1.1.0\"";

    bool isGpgsEnabled = false;
    std::string appId;
    std::string webClientId;
    AndroidBuildSettings androidSettings;

    template <class V>
    void Fields(V& v) {
        v("isGpgsEnabled", isGpgsEnabled);
        v("appId", appId);
        v("webClientId", webClientId);
        v("androidSettings", androidSettings);
    }

    bool IsGpgsEnabled() const { return isGpgsEnabled; }
    AndroidBuildSettings& AndroidSettings() { return androidSettings; }
    const std::string& AppId() const { return appId; }
    const std::string& WebClientId() const { return webClientId; }
    // Being static, this does not look at isGpgsEnabled; the list is the same whether sign-in is
    // on or off.
    static std::vector<std::string> DependenciesGradleElements();
};

}  // namespace Modules::General::Android
