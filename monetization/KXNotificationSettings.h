/*
 * Holds the pictures and text colours that KXNotificationManager::Init copies, and lists the
 * colours for the field visitor.
 */
#pragma once
#include "framework/ScriptableSingleton.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"

// The look of the native library set's notifications: three pictures
// (unset here: no asset carries them) and two text colours.
struct KXNotificationSettings : ScriptableSingleton<KXNotificationSettings> {
    // Plain pointers that own nothing: whoever sets one must keep the texture alive while it may
    // be read.
    const engine::Object* notificationIconTexture = nullptr;
    const engine::Object* viewIconTexture = nullptr;
    const engine::Object* viewBackgroundTexture = nullptr;
    // Opaque black until a stored value replaces it.
    engine::Color32 titleColor{0, 0, 0, 255};
    engine::Color32 descriptionColor{0, 0, 0, 255};

    const engine::Object* NotificationIconTexture() const { return notificationIconTexture; }
    const engine::Object* ViewIconTexture() const { return viewIconTexture; }
    const engine::Object* ViewBackgroundTexture() const { return viewBackgroundTexture; }
    engine::Color32 TitleColor() const { return titleColor; }
    engine::Color32 DescriptionColor() const { return descriptionColor; }

    // Names the stored fields. The pictures are not visited, so they keep their null defaults
    // unless code sets them.
    template <class V>
    void Fields(V& v) {
        v("titleColor", titleColor);
        v("descriptionColor", descriptionColor);
    }
};
