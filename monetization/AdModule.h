/*
 * Defines the advert kinds and the table that pairs each value with its name. The non-zero values
 * are separate bits, so they stay distinguishable when combined.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The advert kinds.
enum class AdModule : int { None = 0, RewardedVideo = 1, Interstitial = 2, Banner = 4 };

// The unnamed argument only selects the overload; the static table outlives the call, so the
// returned span stays valid.
inline std::span<const engine::EnumEntry<AdModule>> EnumNames(AdModule) {
    static constexpr engine::EnumEntry<AdModule> names[] = {{AdModule::None, "None"},
                                                            {AdModule::RewardedVideo, "RewardedVideo"},
                                                            {AdModule::Interstitial, "Interstitial"},
                                                            {AdModule::Banner, "Banner"}};
    return names;
}
