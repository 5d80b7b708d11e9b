/*
 * Defines the states and kinds shared by the advert code, each enumeration paired with an
 * EnumNames overload that returns its table of values and texts. The overload is picked by the
 * argument's type alone, since the argument's value is never read. The texts repeat the
 * enumerators letter for letter, so a renamed enumerator needs its text changed too.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// State of an advert logic, of a position and of an SDK status message.
enum class QYADStateEnum : int {
    adNone = 0,
    adFetch = 1,
    adFetchSuccess = 2,
    adFetchFail = 3,
    adShow = 4,
    adShowSuccess = 5,
    adShowFail = 6,
    adClose = 7,
    adClick = 8,
    adShowCmplete = 9,
    adError = 10,
    adFinsh = 11,
};
inline std::span<const engine::EnumEntry<QYADStateEnum>> EnumNames(QYADStateEnum) {
    // Static storage keeps the array alive after the return; a span over a local array would
    // dangle.
    static constexpr engine::EnumEntry<QYADStateEnum> names[] = {
        {QYADStateEnum::adNone, "adNone"},
        {QYADStateEnum::adFetch, "adFetch"},
        {QYADStateEnum::adFetchSuccess, "adFetchSuccess"},
        {QYADStateEnum::adFetchFail, "adFetchFail"},
        {QYADStateEnum::adShow, "adShow"},
        {QYADStateEnum::adShowSuccess, "adShowSuccess"},
        {QYADStateEnum::adShowFail, "adShowFail"},
        {QYADStateEnum::adClose, "adClose"},
        {QYADStateEnum::adClick, "adClick"},
        {QYADStateEnum::adShowCmplete, "adShowCmplete"},
        {QYADStateEnum::adError, "adError"},
        {QYADStateEnum::adFinsh, "adFinsh"},
    };
    return names;
}

// Advert kind.
enum class QYADPositionEnum : int { none = 0, reward = 1, banner = 2, interstitial = 3, native = 4, later = 5 };
// Positions are configured with kinds 1 to 4 only: ValidCheck turns down none and later.
inline std::span<const engine::EnumEntry<QYADPositionEnum>> EnumNames(QYADPositionEnum) {
    static constexpr engine::EnumEntry<QYADPositionEnum> names[] = {
        {QYADPositionEnum::none, "none"},     {QYADPositionEnum::reward, "reward"},
        {QYADPositionEnum::banner, "banner"}, {QYADPositionEnum::interstitial, "interstitial"},
        {QYADPositionEnum::native, "native"}, {QYADPositionEnum::later, "later"},
    };
    return names;
}
