/*
 * Formats a player's profile as one line of text; the two Uri fields print under labels ending in
 * Url.
 */
#include "framework/native/KXNativeUserProfile.h"

#include "platform/format/Format.h"

std::string KXNativeUserProfile::ToString() const {
    return engine::Format(
        "[KXNativeUserProfile] id = {0}, name = {1}, displayName = {2}, title = {3}, iconImageUrl = {4}, "
        "hiResImageUrl = {5}",
        id, name, displayName, title, iconImageUri, hiResImageUri);
}
