/*
 * Copies the notification look from the settings into static storage, and passes cancel requests
 * to the native side. Init has to run before the look getters have anything but defaults to
 * return, and later changes to the settings show only after another Init. Cancelling reads none of
 * that storage, so it does not depend on Init. The builder's final check for the older
 * notification data is also here.
 */
#include "monetization/KXNotificationManager.h"

#include "framework/native/KXAndroidJavaSingletone.h"
#include "framework/utilities/Color32Extension.h"
#include "monetization/KXNotificationSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"
#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(KXNotificationSettings);

namespace {

struct Statics {
    std::optional<std::string> notificationIconTextureName;
    std::optional<std::string> viewIconTextureName;
    std::optional<std::string> viewBackgroundTextureName;
    int titleColor = 0;
    int descriptionColor = 0;
};

// A function-local static is built on first use, so the getters do not depend on the order in
// which static objects start up.
Statics& statics() {
    static Statics s;
    return s;
}

// Returns the names to unset and both colours to 0, as before Init.
engine::StaticReset reset_{"KXNotificationManager", [] { statics() = Statics{}; }};

// A missing texture gives no value, which callers can tell apart from a texture whose name is
// empty.
std::optional<std::string> NameOf(const engine::Object* texture) {
    if (!texture) return std::nullopt;
    return texture->name();
}

}  // namespace

void KXNotificationManager::Init() {
    const KXNotificationSettings& settings = KXNotificationSettings::Instance();
    Statics& s = statics();
    s.notificationIconTextureName = NameOf(settings.NotificationIconTexture());
    s.viewIconTextureName = NameOf(settings.ViewIconTexture());
    s.viewBackgroundTextureName = NameOf(settings.ViewBackgroundTexture());
    s.titleColor = Color32Extension::ToInt(settings.TitleColor());
    s.descriptionColor = Color32Extension::ToInt(settings.DescriptionColor());
}

void KXNotificationManager::CancelAllLocalNotification(const std::string& notificationKey) {
    KXAndroidJavaSingletone<KXNotificationManager>::CallStatic(MethodCancelAllLocalNotificationWithKey,
                                                               notificationKey);
}

// The reference is to the stored value itself, so a later Init or reset changes what its holder
// sees.
const std::optional<std::string>& KXNotificationManager::NotificationIconTextureName() {
    return statics().notificationIconTextureName;
}
const std::optional<std::string>& KXNotificationManager::ViewIconTextureName() { return statics().viewIconTextureName; }
const std::optional<std::string>& KXNotificationManager::ViewBackgroundTextureName() {
    return statics().viewBackgroundTextureName;
}
int KXNotificationManager::TitleColor() { return statics().titleColor; }
int KXNotificationManager::DescriptionColor() { return statics().descriptionColor; }

namespace Modules::Notification::Obsolete {

// Checks Key, Id and Title in that order and throws for the first one missing. The result is a
// copy, so the builder keeps its data and can build again.
NotificationData NotificationDataBuilder::Build() const {
    if (!data.Key) throw engine::ArgumentNullException("Key");
    if (!data.Id) throw engine::ArgumentNullException("Id");
    if (!data.Title) throw engine::ArgumentNullException("Title");
    return data;
}

}  // namespace Modules::Notification::Obsolete
