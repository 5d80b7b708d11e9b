#pragma once
#include <string>

#include "host/TypeInfo.h"
#include "platform/core/Event.h"

namespace Modules::General::Abstraction {

// The framework's small store of shared player facts: sound and vibration
// switches, a level number, a few counters and the country code.
class IStatisticsManager {
public:
    virtual ~IStatisticsManager() = default;

    // Raised with the new level number when it changes.
    virtual engine::Event<int>& OnCurrentLevelChanged() = 0;

    virtual bool IsVibrationEnabled() const = 0;
    virtual void SetIsVibrationEnabled(bool value) = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual void SetIsMusicEnabled(bool value) = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual void SetIsSoundEnabled(bool value) = 0;
    virtual int CurrentLevelNumber() const = 0;
    virtual void SetCurrentLevelNumber(int value) = 0;
    virtual int CurrentKeysCount() const = 0;
    virtual void SetCurrentKeysCount(int value) = 0;
    virtual int CurrentStarsCount() const = 0;
    virtual void SetCurrentStarsCount(int value) = 0;
    virtual int SoftCurrency() const = 0;
    virtual void SetSoftCurrency(int value) = 0;
    virtual std::string CountryCode() const = 0;
    virtual void SetCountryCode(const std::string& value) = 0;
    virtual bool IsLocatedInChina() const = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IStatisticsManager>) {
    return Modules::Trellis::TypeSpec<IStatisticsManager>("Modules.General.Abstraction", "IStatisticsManager");
}

}  // namespace Modules::General::Abstraction
