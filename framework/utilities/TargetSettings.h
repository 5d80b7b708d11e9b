/*
 * Holds one identity record per platform and exposes the Android one through static getters that
 * go through the singleton's Instance(). The Fields templates list names and members for a
 * visitor, first the two records, then the texts inside each.
 */
#pragma once
#include <string>

#include "framework/ScriptableSingleton.h"

// The application's identity per platform, set in the editor. The game reads
// the Android record.
class TargetSettings : public ScriptableSingleton<TargetSettings> {
public:
    struct PlatformSettings {
        std::string applicationIdentifier;
        std::string applicationName;
        std::string applicationCompany;
        std::string engineProjectId;
        std::string versionName;

        template <class V>
        void Fields(V& v) {
            // The visitor gets the member itself as an lvalue, so one list can serve both reading
            // and writing. A new member stays invisible to visitors until it is listed here.
            v("applicationIdentifier", applicationIdentifier);
            v("applicationName", applicationName);
            v("applicationCompany", applicationCompany);
            v("engineProjectId", engineProjectId);
            v("versionName", versionName);
        }
    };

    PlatformSettings iosSettings;
    PlatformSettings androidSettings;

    template <class V>
    void Fields(V& v) {
        v("iosSettings", iosSettings);
        v("androidSettings", androidSettings);
    }

    // Returns a reference into the singleton, so copy the text if it must outlive that instance.
    static const std::string& ApplicationIdentifier() { return Instance().androidSettings.applicationIdentifier; }
    static const std::string& ApplicationName() { return Instance().androidSettings.applicationName; }
    static const std::string& ApplicationCompany() { return Instance().androidSettings.applicationCompany; }
    static const std::string& EngineProjectId() { return Instance().androidSettings.engineProjectId; }
    static const std::string& VersionName() { return Instance().androidSettings.versionName; }
};
