/*
 * Numbers the ways a bat can be unlocked and gives each one a text name, with the enum and its
 * table kept in step by hand. ContentManager uses these values to pick a shop item template and
 * prints the name when no template matches.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// How a bat is unlocked.
enum class BitUnlockType : int {
    None = 0,
    Default = 1,
    Coins = 2,
    Video = 3,
    LeagueReward = 4,
    InstagramSubscribe = 5,
    Subscription = 6,
    Invite = 7,
    Gems = 8,
};

inline std::span<const engine::EnumEntry<BitUnlockType>> EnumNames(BitUnlockType) {
    using B = BitUnlockType;
    // The span returned below refers to this array, so it has to outlive the call.
    static constexpr engine::EnumEntry<B> names[] = {{B::None, "None"},
                                                     {B::Default, "Default"},
                                                     {B::Coins, "Coins"},
                                                     {B::Video, "Video"},
                                                     {B::LeagueReward, "LeagueReward"},
                                                     {B::InstagramSubscribe, "InstagramSubscribe"},
                                                     {B::Subscription, "Subscription"},
                                                     {B::Invite, "Invite"},
                                                     {B::Gems, "Gems"}};
    return names;
}
