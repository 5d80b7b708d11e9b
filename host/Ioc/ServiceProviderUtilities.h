/*
 * Holds the message templates of the container's exceptions and the functions that fill them in. A
 * caller picks a template and passes it to Format with one or two types, or with ready text. The
 * order of the arguments matters, because the templates do not all put the same role in {0}.
 */
#pragma once
#include <string>
#include <string_view>

#include "host/TypeInfo.h"

namespace Modules::Trellis::Ioc {

// The container's error texts; {0} and {1} are display names of types
// unless a function below says otherwise.
struct ServiceProviderUtilities {
    static constexpr std::string_view CannotAddServiceExceptionMessage =
        "Unable to add a new service of type '{0}'. The service container already contains a service with the same "
        "type.";
    // For a new binding that meets an existing exclusive one: {0} is the service being bound, {1}
    // the abstraction already held.
    static constexpr std::string_view CannotOverrideExclusiveBindingExceptionMessage =
        "Unable to make a binding between a service of type '{0}' and a service abstraction of type '{1}' because the "
        "abstraction is already reserved by another service and marked as exclusive.";
    // The opposite case: the new binding asks to be exclusive, but the abstraction {1} already has
    // other services.
    static constexpr std::string_view CannotApplyExclusiveBindingExceptionMessage =
        "Unable to make an exclusive binding between a service of type '{0}' and a service abstraction of type '{1}' "
        "because the abstraction is already reserved by other services.";
    // {0} occurs twice; Format replaces each occurrence, so one argument fills both.
    static constexpr std::string_view InvalidServiceAbstractionTypeExceptionMessage =
        "A service of type '{0}' cannot be resolved by type '{1}'. Ensure the service of type '{0}' inherits all "
        "required abstractions.";
    static constexpr std::string_view CircularDependencyExceptionMessageFormat =
        "A circular dependency was detected for the service of type '{0}'.";
    // {0} is the dependency that was not found and {1} the service that needed it; swapping them
    // reverses the meaning.
    static constexpr std::string_view CannotResolveServiceExceptionMessage =
        "Unable to resolve service for type '{0}' that required to activate another service of type '{1}'.";
    static constexpr std::string_view NoConstructorMatchExceptionMessage =
        "A suitable constructor for type '{0}' could not be located. Ensure the type is concrete and services are "
        "registered for all parameters of a public constructor.";
    // Ends in a colon and has no placeholder for the constructors, so their list has to be
    // appended after formatting.
    static constexpr std::string_view AmbiguousConstructorExceptionMessage =
        "Unable to activate type '{0}'. The following constructors are ambiguous:";
    static constexpr std::string_view UnableToActivateTypeExceptionMessage =
        "No constructor for type '{0}' can be instantiated using services from the service container and default "
        "values.";
    static constexpr std::string_view MissingServiceExceptionMessage = "There is no service of type '{0}'.";
    // Here {0} is the service type and {1} the implementation, unlike the binding messages, where
    // the service comes first and its abstraction second.
    static constexpr std::string_view InvalidServiceImplementationTypeExceptionMessage =
        "A service type '{0}' is not assignable from service implementation type '{1}'.";
    static constexpr std::string_view TypeCannotBeActivatedExceptionMessage =
        "Cannot instantiate implementation type '{0}'.";

    // Every "{0}" and "{1}" of `format` replaced.
    static std::string Format(std::string_view format, std::string_view arg0, std::string_view arg1 = {});
    // The same with the display names of the types.
    static std::string Format(std::string_view format, Type arg0, Type arg1 = nullptr);
};

}  // namespace Modules::Trellis::Ioc
