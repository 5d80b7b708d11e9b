#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The result of every advert show and hide and of every advert event.
enum class AdActionResultType : int { Error = 0, Success = 1, Skip = 2, NoInternet = 3, NotAvailable = 4 };

inline std::span<const engine::EnumEntry<AdActionResultType>> EnumNames(AdActionResultType) {
    static constexpr engine::EnumEntry<AdActionResultType> names[] = {
        {AdActionResultType::Error, "Error"},
        {AdActionResultType::Success, "Success"},
        {AdActionResultType::Skip, "Skip"},
        {AdActionResultType::NoInternet, "NoInternet"},
        {AdActionResultType::NotAvailable, "NotAvailable"}};
    return names;
}
