/*
 * Defines two privacy events that carry no data, so the type alone tells a subscriber what
 * happened. Each has a DescribeType overload that gives its run-time name and marks it as an
 * IEvent.
 */
#pragma once
#include "host/Ioc/EventAggregator.h"

// Privacy events published through the event dispatcher.
namespace Modules::General::Abstraction::Privacy {

// Anything a handler needs beyond the fact itself has to come from elsewhere.
struct PrivacyFirstGdprPopupReadyToShow final : Trellis::Ioc::IEvent {};
struct PrivacyPersonalDataDeletingDetected final : Trellis::Ioc::IEvent {};

// The name here is a separate string, so renaming the struct means changing it too.
inline auto DescribeType(Trellis::TypeTag<PrivacyFirstGdprPopupReadyToShow>) {
    return Trellis::TypeSpec<PrivacyFirstGdprPopupReadyToShow>("Modules.General.Abstraction.Privacy",
                                                               "PrivacyFirstGdprPopupReadyToShow")
        .Implements<Trellis::Ioc::IEvent>();
}
inline auto DescribeType(Trellis::TypeTag<PrivacyPersonalDataDeletingDetected>) {
    return Trellis::TypeSpec<PrivacyPersonalDataDeletingDetected>("Modules.General.Abstraction.Privacy",
                                                                  "PrivacyPersonalDataDeletingDetected")
        .Implements<Trellis::Ioc::IEvent>();
}

}  // namespace Modules::General::Abstraction::Privacy
