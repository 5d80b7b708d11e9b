/*
 * Untyped lookups that pass a type key to the provider; the Required forms turn an empty result
 * into an InvalidOperationException.
 */
#include "host/Ioc/ServiceProviderExtension.h"

namespace Modules::Trellis::Ioc::ServiceProviderExtension {
namespace {

[[noreturn]] void ThrowMissing(Type type) {
    throw engine::InvalidOperationException(
        ServiceProviderUtilities::Format(ServiceProviderUtilities::MissingServiceExceptionMessage, type));
}

}  // namespace

ServiceObject GetRequiredService(IServiceProvider& provider, Type serviceType) {
    ServiceObject service = provider.GetService(serviceType);
    if (!service) ThrowMissing(serviceType);
    return service;
}

ServiceObject GetServices(IServiceProvider& provider, Type serviceType) {
    // A null type has no list key, so the provider is not asked and the result is empty.
    Type list = serviceType ? serviceType->ReadOnlyListType() : nullptr;
    return list ? provider.GetService(list) : ServiceObject();
}

ServiceObject GetRequiredServices(IServiceProvider& provider, Type serviceType) {
    ServiceObject services = GetServices(provider, serviceType);
    // The message names the element type the caller passed, not the list type that was looked up.
    if (!services) ThrowMissing(serviceType);
    return services;
}

}  // namespace Modules::Trellis::Ioc::ServiceProviderExtension
