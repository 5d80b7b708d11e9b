/*
 * Builds readable type names by appending to one output string. Process picks the form for a type
 * and hands generics and arrays to ProcessGeneric and ProcessArray, which call back into it for
 * arguments and elements, so nesting is handled by recursion with the same options throughout. C++
 * runtime types take a separate route through the ABI demangler.
 */
#include "host/TypeNameHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

namespace Modules::Trellis {
namespace {

struct Options {
    bool fullName;
    bool parameterNames;
};

void Process(std::string& out, Type type, const Options& o);

// `arguments` are the nested type's whole list; this type's own are those
// from its declaring type's count up to `length`.
void ProcessGeneric(std::string& out, Type type, const std::vector<Type>& arguments, std::size_t length,
                    const Options& o) {
    std::size_t offset = 0;
    // The shared list starts with the declaring type's arguments, which are skipped here: for
    // Inner`1 inside Outer`1 with [int, string], offset is 1 and Inner prints only string.
    if (type->IsNested()) offset = type->DeclaringType()->GenericArguments().size();
    if (o.fullName) {
        if (type->IsNested()) {
            ProcessGeneric(out, type->DeclaringType(), arguments, offset, o);
            out += '+';
        } else if (!type->Namespace().empty()) {
            out += type->Namespace();
            out += '.';
        }
    }
    const std::string& name = type->Name();
    std::size_t tick = name.find('`');
    if (tick == std::string::npos) {
        out += name;
        return;
    }
    out.append(name, 0, tick);
    out += '<';
    for (std::size_t i = offset; i < length; ++i) {
        Process(out, arguments[i], o);
        // The last argument takes no separator, and leaving here keeps arguments[i + 1] in range
        // below. Unnamed parameters get no space, so an open two-parameter type ends in "<,>".
        if (i + 1 == length) continue;
        out += ',';
        if (o.parameterNames || !arguments[i + 1]->IsGenericParameter()) out += ' ';
    }
    out += '>';
}

void ProcessArray(std::string& out, Type type, const Options& o) {
    std::vector<int> ranks;
    Type inner = type;
    while (inner->IsArray()) {
        ranks.push_back(inner->ArrayRank());
        inner = inner->ElementType();
    }
    Process(out, inner, o);
    // Ranks were collected from the outside in and are printed in that order: a one-dimensional
    // array of two-dimensional int arrays gives "int[][,]".
    for (int rank : ranks) {
        out += '[';
        out.append(static_cast<std::size_t>(rank > 1 ? rank - 1 : 0), ',');
        out += ']';
    }
}

void Process(std::string& out, Type type, const Options& o) {
    if (type->IsGenericType()) {
        std::vector<Type> arguments = type->GenericArguments();
        ProcessGeneric(out, type, arguments, arguments.size(), o);
    } else if (type->IsArray()) {
        ProcessArray(out, type, o);
    } else if (type->Kind() == TypeKind::BuiltIn) {
        out += type->Keyword();
    } else if (type->IsGenericParameter()) {
        if (o.parameterNames) out += type->Name();
    } else {
        out += o.fullName ? type->FullName() : type->Name();
    }
}

}  // namespace

std::string TypeNameHelper::GetTypeDisplayName(Type type, bool fullName, bool includeGenericParameterNames) {
    std::string out;
    if (type) Process(out, type, Options{fullName, includeGenericParameterNames});
    return out;
}

std::optional<std::string> TypeNameHelper::GetTypeDisplayName(const ServiceObject& item, bool fullName) {
    if (!item) return std::nullopt;
    return GetTypeDisplayName(item.RuntimeType(), fullName, false);
}

std::string TypeNameHelper::GetRuntimeTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler's buffer comes from malloc and is released once name holds its copy; free
    // accepts the null left by a failure.
    std::free(demangled);
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace Modules::Trellis
