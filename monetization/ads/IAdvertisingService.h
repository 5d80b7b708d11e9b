#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/init/IInitializable.h"

namespace Modules::Advertising {

class IEventAds;

// One ad network as the advertising framework sees it: a back end of the
// manager's group start-up that owns one module implementor per ad kind.
// The settings record that hands it over owns it for the whole application.
class IAdvertisingService : public General::ServicesInitialization::IInitializable {
public:
    virtual bool IsSupportedByCurrentPlatform() const = 0;
    virtual std::string ServiceName() const = 0;
    virtual const std::vector<std::shared_ptr<IEventAds>>& SupportedAdsModules() const = 0;
};

}  // namespace Modules::Advertising
