/*
 * Gathers the parts of a desktop host and hands them to a new CommonAppHostDummy. The container
 * and the aggregator are made lazily by their getters, and the other methods go through those
 * getters, so a part never set, or set to null, is filled in on demand. Either can be swapped only
 * while unused, so replacing them comes before registering or subscribing.
 */
#include "host/AppHost/CommonAppHostBuilder.h"

#include "host/Ioc/ServiceContainer.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis {
namespace {

// What a fresh container holds before anything is registered: itself under
// its own abstractions.
int BuiltInServiceCount() {
    // Counted once, on a temporary container, and reused by later calls.
    static const int count = Ioc::ServiceContainer().Count();
    return count;
}

}  // namespace

CommonAppHostBuilder::CommonAppHostBuilder()
    : dispatcher_(std::make_shared<Trellis::AppLifecycleDispatcher>()), hub_(std::make_shared<AppHostPluginsHub>()) {}

std::shared_ptr<Ioc::IServiceContainer> CommonAppHostBuilder::ServiceContainer() {
    if (!container_) container_ = std::make_shared<Ioc::ServiceContainer>();
    return container_;
}

std::shared_ptr<Ioc::IEventAggregator> CommonAppHostBuilder::EventAggregator() {
    if (!aggregator_) aggregator_ = std::make_shared<Ioc::EventAggregator>();
    return aggregator_;
}

CommonAppHostBuilder& CommonAppHostBuilder::SetServiceContainer(std::shared_ptr<Ioc::IServiceContainer> container) {
    // At the built-in count the swap is allowed; a single registration more makes it throw.
    if (ServiceContainer()->Count() > BuiltInServiceCount()) {
        throw engine::InvalidOperationException(ContainerInUseMessage);
    }
    container_ = std::move(container);
    return *this;
}

CommonAppHostBuilder& CommonAppHostBuilder::SetEventAggregator(std::shared_ptr<Ioc::IEventAggregator> aggregator) {
    if (EventAggregator()->SubscribersCount() > 0) throw engine::InvalidOperationException(AggregatorInUseMessage);
    aggregator_ = std::move(aggregator);
    return *this;
}

CommonAppHostBuilder& CommonAppHostBuilder::AddAppLifecycleHandler(std::shared_ptr<IAppLifecycleHandler> handler) {
    if (handler) AppLifecycleDispatcherExtensions::Add(*dispatcher_, std::move(handler));
    return *this;
}

CommonAppHostBuilder& CommonAppHostBuilder::AddPlugin(AppHostPluginPtr plugin) {
    if (!plugin) return *this;
    // Goes into the hub before Setup runs, so plug-ins that Setup adds through the builder reach
    // the hub after this one.
    hub_->AddPlugin(plugin);
    plugin->Setup(*this);
    return *this;
}

std::shared_ptr<IAppHost> CommonAppHostBuilder::Build() {
    auto container = ServiceContainer();
    // Checked before construction, because the host's constructor registers it in this container.
    if (container->GetService(TypeOf<IAppHost>())) throw engine::InvalidOperationException(HostExistsMessage);
    return std::make_shared<CommonAppHostDummy>(container, EventAggregator(), dispatcher_, hub_);
}

}  // namespace Modules::Trellis
