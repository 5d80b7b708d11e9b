#pragma once
#include <optional>
#include <string>

#include "platform/time/DateTime.h"

namespace Modules::Notification::Obsolete {

// A request of the older notification module. Unset texts are nullopt.
struct NotificationData {
    std::optional<std::string> Key;
    std::optional<std::string> Id;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    engine::DateTime FireDate;
    int DaysRepeat = 0;
    std::optional<std::string> CustomViewFactoryClassName;
};

// Fluent making of NotificationData; Build answers a copy.
class NotificationDataBuilder {
public:
    NotificationDataBuilder() { data.DaysRepeat = 1; }

    NotificationDataBuilder& SetKey(std::string value) { return Set(data.Key, std::move(value)); }
    NotificationDataBuilder& SetId(std::string value) { return Set(data.Id, std::move(value)); }
    NotificationDataBuilder& SetTitle(std::string value) { return Set(data.Title, std::move(value)); }
    NotificationDataBuilder& SetDescription(std::string value) { return Set(data.Description, std::move(value)); }
    NotificationDataBuilder& SetFireDate(engine::DateTime value) {
        data.FireDate = value;
        return *this;
    }
    NotificationDataBuilder& SetDaysRepeat(int value) {
        data.DaysRepeat = value;
        return *this;
    }
    NotificationDataBuilder& SetCustomViewFactoryClassName(std::string value) {
        return Set(data.CustomViewFactoryClassName, std::move(value));
    }
    // Throws engine::ArgumentNullException naming the first of "Key", "Id",
    // "Title" that is unset.
    NotificationData Build() const;

private:
    NotificationDataBuilder& Set(std::optional<std::string>& field, std::string value) {
        field = std::move(value);
        return *this;
    }
    NotificationData data;
};

}  // namespace Modules::Notification::Obsolete
