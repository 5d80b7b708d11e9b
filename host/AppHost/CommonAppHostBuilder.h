#pragma once
#include <memory>

#include "host/AppHost/CommonAppHost.h"

namespace Modules::Trellis {

// Builds desktop hosts (CommonAppHostDummy). The builder keeps its
// container, aggregator, dispatcher and hub; hosts built from it share them.
class CommonAppHostBuilder final : public IAppHostBuilder {
public:
    CommonAppHostBuilder();

    // A new ServiceContainer with default options on first read.
    std::shared_ptr<Ioc::IServiceContainer> ServiceContainer() override;
    // A new EventAggregator on first read.
    std::shared_ptr<Ioc::IEventAggregator> EventAggregator();
    const std::shared_ptr<Trellis::AppLifecycleDispatcher>& AppLifecycleDispatcher() const { return dispatcher_; }
    const std::shared_ptr<AppHostPluginsHub>& PluginsHub() const { return hub_; }

    // Replaces the container while the current one holds no registrations
    // of its own (a fresh container holds only its built-in entries); a
    // null container means a new default one at the next read. Otherwise
    // fails with InvalidOperationException and keeps the current one.
    CommonAppHostBuilder& SetServiceContainer(std::shared_ptr<Ioc::IServiceContainer> container) override;
    // The same rule on the aggregator's subscribers.
    CommonAppHostBuilder& SetEventAggregator(std::shared_ptr<Ioc::IEventAggregator> aggregator);
    // Layer Application, order 0; null is ignored.
    CommonAppHostBuilder& AddAppLifecycleHandler(std::shared_ptr<IAppLifecycleHandler> handler) override;
    // Adds to the hub (one plug-in per concrete type), then calls Setup.
    CommonAppHostBuilder& AddPlugin(AppHostPluginPtr plugin) override;
    using IAppHostBuilder::GetPlugin;
    AppHostPluginPtr GetPlugin(std::type_index type) override { return hub_->GetPlugin(type); }

    // A container holds one IAppHost, so while a host built from this
    // builder lives (or the container holds another host) Build fails with
    // InvalidOperationException instead of making a second one.
    std::shared_ptr<IAppHost> Build() override;

    static constexpr const char* ContainerInUseMessage =
        "Failed to change a ServiceContainer implementation because current implementation is already in use. To "
        "avoid this issue you should call SetServiceContainer on top before any other methods of IAppHostBuilder.";
    static constexpr const char* AggregatorInUseMessage =
        "Failed to change a EventAggregator implementation because current implementation is already in use. To "
        "avoid this issue you should call SetEventAggregator on top before any other methods of IAppHostBuilder.";
    static constexpr const char* HostExistsMessage =
        "Failed to build an application host because its service container already holds one. Hosts built from one "
        "builder share its container, and a container holds one IAppHost.";

private:
    std::shared_ptr<Ioc::IServiceContainer> container_;
    std::shared_ptr<Ioc::IEventAggregator> aggregator_;
    std::shared_ptr<Trellis::AppLifecycleDispatcher> dispatcher_;
    std::shared_ptr<AppHostPluginsHub> hub_;
};

}  // namespace Modules::Trellis
