/*
 * Describes the destinations of a simple event as a set of bits, with a test for shared bits and a
 * table of names.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// Where a simple event goes. Only the Engine bit leads anywhere.
enum class AnalyticsType : int { None = 0, Engine = 1, Firebase = 2, DefaultGame = 3, AppsFlyer = 4 };

constexpr bool EnumIsFlags(AnalyticsType) { return true; }
// True when the two share a bit: DefaultGame (3) contains Engine (1), AppsFlyer (4) does not.
// Asking for None gives false for any set.
constexpr bool HasFlag(AnalyticsType set, AnalyticsType flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

inline std::span<const engine::EnumEntry<AnalyticsType>> EnumNames(AnalyticsType) {
    using A = AnalyticsType;
    static constexpr engine::EnumEntry<A> names[] = {{A::None, "None"},
                                                     {A::Engine, "Engine"},
                                                     {A::Firebase, "Firebase"},
                                                     {A::DefaultGame, "DefaultGame"},
                                                     {A::AppsFlyer, "AppsFlyer"}};
    return names;
}
