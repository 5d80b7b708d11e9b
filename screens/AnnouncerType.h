/*
 * Numbers the banner kinds and pairs each number with its name in a table that EnumNames hands
 * out.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The HUD's big banners of a run.
enum class AnnouncerType : int {
    None = 0,
    Combo = 1,
    // No member has the number 2, so a loop over 0 to 13 meets a value without a name.
    AmazingKick = 3,
    SkyDiver = 4,
    HighScore = 5,
    NewLeague = 6,
    Cool = 7,
    Excellent = 8,
    GoodJob = 9,
    Great = 10,
    NotBad = 11,
    Ouch = 12,
    Perfect = 13
};

// The unnamed argument selects this overload by its type; its value is not read.
inline std::span<const engine::EnumEntry<AnnouncerType>> EnumNames(AnnouncerType) {
    using A = AnnouncerType;
    // Static storage keeps the returned span valid after the call.
    static constexpr engine::EnumEntry<AnnouncerType> names[] = {
        {A::None, "None"},         {A::Combo, "Combo"},         {A::AmazingKick, "AmazingKick"},
        {A::SkyDiver, "SkyDiver"}, {A::HighScore, "HighScore"}, {A::NewLeague, "NewLeague"},
        {A::Cool, "Cool"},         {A::Excellent, "Excellent"}, {A::GoodJob, "GoodJob"},
        {A::Great, "Great"},       {A::NotBad, "NotBad"},       {A::Ouch, "Ouch"},
        {A::Perfect, "Perfect"}};
    return names;
}
