#pragma once
#include <string>

#include "framework/IEventLogger.h"
#include "framework/init/IInitializable.h"

namespace Modules::Analytics {

// One typed analytics back end, started in the processor's group.
class IAnalyticsService : public General::ServicesInitialization::IInitializable, public IEventLogger {
public:
    virtual bool IsAsyncWorkAvailable() const = 0;
    virtual void SetDeviceId(const std::string& userId) = 0;
};

}  // namespace Modules::Analytics
