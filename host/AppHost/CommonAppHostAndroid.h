#pragma once
#include <memory>

#include "host/AppHost/CommonAppHost.h"

namespace engine::android {
class JavaClass;
}

namespace Modules::Trellis {

// The Android host: its platform step starts the framework's Java host.
// Nothing in the framework makes one; a program that wants it constructs it
// from a builder's parts.
class CommonAppHostAndroid final : public CommonAppHost {
public:
    CommonAppHostAndroid(std::shared_ptr<Ioc::IServiceContainer> container,
                         std::shared_ptr<Ioc::IEventAggregator> aggregator,
                         std::shared_ptr<Trellis::AppLifecycleDispatcher> dispatcher,
                         std::shared_ptr<AppHostPluginsHub> hub);
    ~CommonAppHostAndroid() override;

protected:
    // Calls the Java class's static "run"; a missing class or method fails
    // the run.
    engine::Task<> RunAsyncImpl() override;

private:
    std::unique_ptr<engine::android::JavaClass> appHostClass;
};

}  // namespace Modules::Trellis
