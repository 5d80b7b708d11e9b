#pragma once
#include "host/Ioc/ServiceDescriptor.h"
#include "host/Ioc/ServiceProviderUtilities.h"
#include "platform/core/Exceptions.h"

// Typed lookups on any service provider.
namespace Modules::Trellis::Ioc::ServiceProviderExtension {

// The service bound last to T as a T; null when nothing is bound or the
// service is not a T. For IReadOnlyList<E> and the other collection keys,
// the list.
template <class T>
typename ServiceLookup<T>::Handle GetService(IServiceProvider& provider) {
    return ServiceLookup<T>::From(provider.GetService(TypeOf<T>()));
}

// Throws InvalidOperationException "There is no service of type '{0}'."
ServiceObject GetRequiredService(IServiceProvider& provider, Type serviceType);

template <class T>
typename ServiceLookup<T>::Handle GetRequiredService(IServiceProvider& provider) {
    auto service = GetService<T>(provider);
    if (!service) {
        throw engine::InvalidOperationException(
            ServiceProviderUtilities::Format(ServiceProviderUtilities::MissingServiceExceptionMessage, TypeOf<T>()));
    }
    return service;
}

// Every service bound to `serviceType`, as IReadOnlyList of it; none when
// nothing is bound (never an empty list).
ServiceObject GetServices(IServiceProvider& provider, Type serviceType);
ServiceObject GetRequiredServices(IServiceProvider& provider, Type serviceType);

template <class T>
std::shared_ptr<const ReadOnlyList<T>> GetServices(IServiceProvider& provider) {
    return GetService<IReadOnlyList<T>>(provider);
}

template <class T>
std::shared_ptr<const ReadOnlyList<T>> GetRequiredServices(IServiceProvider& provider) {
    auto services = GetServices<T>(provider);
    if (!services) {
        throw engine::InvalidOperationException(
            ServiceProviderUtilities::Format(ServiceProviderUtilities::MissingServiceExceptionMessage, TypeOf<T>()));
    }
    return services;
}

}  // namespace Modules::Trellis::Ioc::ServiceProviderExtension
