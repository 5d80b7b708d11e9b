/*
 * Turns a runtime type's mangled name into a readable, dotted one.
 */
#include "host/Serialization/SerializableType.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Modules::Trellis::Serialization {

std::string RuntimeTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails, the raw name is used instead.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Pairs inside template arguments change too: "a::b<c::d>" becomes "a.b<c.d>". A single
        // colon stays.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace Modules::Trellis::Serialization
