#pragma once
#include <memory>
#include <string>
#include <utility>

namespace Modules::Advertising {

class IAdvertisingService;

// Binds one module implementor to the service that owns it, with the ad
// identifier of its last successful respond.
template <class T>
struct AdvertisingServiceInfo {
    AdvertisingServiceInfo(IAdvertisingService* advertisingService, std::shared_ptr<T> controlledElement,
                           std::string unitId)
        : advertisingService(advertisingService),
          controlledElement(std::move(controlledElement)),
          unitId(std::move(unitId)) {}

    IAdvertisingService* advertisingService;
    std::shared_ptr<T> controlledElement;
    std::string unitId;
};

}  // namespace Modules::Advertising
