#pragma once
#include "platform/core/Event.h"

namespace Modules::General::Abstraction {

// The player's state as the advertising manager needs it.
class IAdvertisingNecessaryInfo {
public:
    virtual ~IAdvertisingNecessaryInfo() = default;
    virtual engine::Event<>& OnPurchasesListUpdate() = 0;
    virtual bool IsPersonalDataDeleted() const = 0;
    virtual engine::Event<>& OnPersonalDataDeletingDetect() = 0;
    virtual int CurrentPlayerLevel() const = 0;
    virtual engine::Event<int>& OnPlayerLevelUpdate() = 0;
};

}  // namespace Modules::General::Abstraction
