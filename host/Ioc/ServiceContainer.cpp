/*
 * Forwards each container call to one ServiceProviderEngine, which holds the registrations and the
 * root scope; the only work done here is settling the options before that engine is made.
 */
#include "host/Ioc/ServiceContainer.h"

#include "host/Ioc/ServiceProviderEngine.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Ioc {
namespace {

std::shared_ptr<ServiceContainerOptions> Checked(std::shared_ptr<ServiceContainerOptions> options) {
    if (!options) options = ServiceContainerOptions::Default();
    if (options->Mode != ServiceContainerMode::RuntimeMultiThread) throw engine::NotSupportedException("Mode");
    return options;
}

}  // namespace

// The engine must come from std::make_shared: its scopes and its self-registrations take shared
// handles through weak_from_this(). Checked runs first, so a refused mode leaves no engine behind.
ServiceContainer::ServiceContainer(std::shared_ptr<ServiceContainerOptions> options)
    : engine_(std::make_shared<ServiceProviderEngine>(Checked(std::move(options)))) {}

ServiceContainer::~ServiceContainer() = default;

int ServiceContainer::Count() const { return engine_->Count(); }
void ServiceContainer::AddService(const IServiceDescriptor& descriptor) { engine_->AddService(descriptor); }
bool ServiceContainer::RemoveService(const IServiceDescriptor& descriptor) {
    return engine_->RemoveService(descriptor);
}
ServiceObject ServiceContainer::GetService(Type serviceType) { return engine_->GetService(serviceType); }
std::shared_ptr<IServiceScope> ServiceContainer::CreateScope() { return engine_->CreateScope(); }
void ServiceContainer::Dispose() { engine_->Dispose(); }

}  // namespace Modules::Trellis::Ioc
