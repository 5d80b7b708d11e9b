#pragma once
#include "host/AppHost/AppHostLayer.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis {

class IAppHost;
class IAppHostBuilder;

// A piece of the application that the host configures and runs, layer by
// layer from the highest down.
class IAppHostPlugin {
public:
    virtual ~IAppHostPlugin() = default;
    // Read once, when the plug-in is added.
    virtual AppHostLayer Layer() const = 0;
    // Called when added to a builder; may add handlers and plug-ins.
    virtual void Setup(IAppHostBuilder& builder) = 0;
    virtual engine::Task<> ConfigureAsync(IAppHost& host) = 0;
    virtual engine::Task<> RunAsync(IAppHost& host) = 0;
};

}  // namespace Modules::Trellis
