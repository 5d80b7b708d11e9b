#pragma once

#include <memory>
#include <vector>

#include "host/AppHost/IAppHost.h"
#include "host/Ioc/ServiceDescriptor.h"
#include "platform/core/AtomicEvent.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

namespace Modules::Trellis {

class CommonAppHostBehaviour;

// An event without arguments whose listeners may be added and removed from
// any thread.
using AppHostEvent = engine::AtomicEvent<>;

// The host: runs its plug-ins by layer, then turns application pause,
// resume and quit into ordered notifications of its handlers and events.
// Main thread only (its events excepted). Always shared-owned.
class CommonAppHost : public IAppHost, public std::enable_shared_from_this<CommonAppHost> {
public:
    // Registers the host in the container as the exclusive IAppHost. The
    // container refers to the host without owning it (the host owns the
    // container), and the registration goes with the host.
    CommonAppHost(std::shared_ptr<Ioc::IServiceContainer> container, std::shared_ptr<Ioc::IEventAggregator> aggregator,
                  std::shared_ptr<Trellis::AppLifecycleDispatcher> dispatcher, std::shared_ptr<AppHostPluginsHub> hub);
    ~CommonAppHost() override;
    CommonAppHost(const CommonAppHost&) = delete;
    CommonAppHost& operator=(const CommonAppHost&) = delete;

    std::shared_ptr<Ioc::IServiceContainer> ServiceContainer() const override { return serviceContainer; }
    std::shared_ptr<Ioc::IEventAggregator> EventAggregator() const override { return eventAggregator; }
    std::shared_ptr<IAppLifecycleDispatcher> AppLifecycleDispatcher() const override { return appLifecycleDispatcher; }
    // Resolved from the container on the first read and kept; fails with the
    // container's missing-service error while none is registered.
    std::shared_ptr<Storage::IStorageService> StorageService() const override;

    // Attaches the host, makes its "TrellisAppHost" scene object, runs the
    // platform step, configures and runs every plug-in chunk by chunk, then
    // launches. An error ends the run where it happened, the host attached.
    engine::Task<> RunAsync() override;

    void ProcessAppLaunch();
    void ProcessAppResume();
    void ProcessAppPause();
    // Every listener and handler is told even when some fail; their errors
    // come out together as one AggregateException after the host detached.
    void ProcessAppQuit();
    void ProcessUpdate() {}

    bool IsLaunched() const { return isLaunched; }
    bool IsPaused() const { return isPaused; }
    // The run's scene component, or null.
    CommonAppHostBehaviour* Behaviour() const { return behaviour.get(); }

    AppHostEvent AppLaunch;
    AppHostEvent AppResume;
    AppHostEvent AppPause;
    AppHostEvent AppQuit;

protected:
    // The platform step of the run.
    virtual engine::Task<> RunAsyncImpl() = 0;
    virtual void OnAppLaunch();
    virtual void OnAppResume();
    virtual void OnAppPause();
    virtual void OnAppQuit();

private:
    static engine::Task<> Run(std::shared_ptr<CommonAppHost> self);

    engine::Ref<CommonAppHostBehaviour> behaviour;
    std::shared_ptr<Trellis::AppLifecycleDispatcher> appLifecycleDispatcher;
    std::shared_ptr<AppHostPluginsHub> pluginsHub;
    mutable std::shared_ptr<Storage::IStorageService> storageService;
    bool isLaunched = false;
    bool isPaused = true;
    std::shared_ptr<Ioc::IServiceContainer> serviceContainer;
    std::shared_ptr<Ioc::IEventAggregator> eventAggregator;
    std::unique_ptr<Ioc::IServiceDescriptor> registration_;
};

// The desktop host: its platform step has nothing to do.
class CommonAppHostDummy final : public CommonAppHost {
public:
    using CommonAppHost::CommonAppHost;

protected:
    engine::Task<> RunAsyncImpl() override { return engine::Task<>::CompletedTask(); }
};

inline auto DescribeType(TypeTag<CommonAppHost>) {
    return TypeSpec<CommonAppHost>("Modules.Trellis", "CommonAppHost").Implements<IAppHost>();
}

}  // namespace Modules::Trellis
