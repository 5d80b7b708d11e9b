#pragma once
#include <string>

// Marks a mission field for the editor with the name of the field that holds
// its settings type. It does nothing at run time.
class MissionSettingAttribute {
public:
    MissionSettingAttribute() = default;
    explicit MissionSettingAttribute(std::string settingsTypeFieldName)
        : settingsTypeFieldName(std::move(settingsTypeFieldName)) {}

    std::string settingsTypeFieldName;
};
