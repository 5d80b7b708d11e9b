#pragma once
#include <string>

#include "framework/ScriptableSingleton.h"

// The device id's settings. The salt is kept here rather than in code so a
// build can set its own; the default is the project's value.
struct DeviceInfoSettings : ScriptableSingleton<DeviceInfoSettings> {
    // 32 lower-case letters and digits, appended to the id text before
    // hashing.
    std::string deviceIdHashSalt = "k7q2m9xw4tb8rn3vz6hc1pjd5sfg0yle";

    template <class V>
    void Fields(V& v) {
        v("deviceIdHashSalt", deviceIdHashSalt);
    }
};
