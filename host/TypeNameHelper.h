#pragma once
#include <optional>
#include <string>
#include <typeinfo>

#include "host/TypeInfo.h"

namespace Modules::Trellis {

// Display names of types for the framework's messages: namespace-qualified,
// generic arguments in angle brackets ("Game.Box<int>"), keyword names for
// built-in types, "[]" for arrays.
class TypeNameHelper {
public:
    static std::string GetTypeDisplayName(Type type, bool fullName = true, bool includeGenericParameterNames = false);
    // None for none, otherwise the display name of the object's runtime type.
    static std::optional<std::string> GetTypeDisplayName(const ServiceObject& item, bool fullName = true);
    template <class T>
    static std::string GetTypeDisplayName() {
        return GetTypeDisplayName(TypeOf<T>(), true, false);
    }
    // The full name of a C++ runtime type, for types that need no
    // registration: "Game.Net.Plugin" for a Game::Net::Plugin.
    static std::string GetRuntimeTypeName(const std::type_info& type);
};

}  // namespace Modules::Trellis
