#pragma once
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    // "... RawTypeName() [with T = Foo::Bar; ...]"
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
}  // namespace detail

// The C++ name of a type, namespace-qualified ("Modules::General::Scheduler"),
// taken from the compiler so no registration is needed.
template <class T>
std::string QualifiedTypeName() {
    return std::string(detail::RawTypeName<T>());
}

// The type's name without its namespaces ("Scheduler").
template <class T>
std::string SimpleTypeName() {
    std::string_view full = detail::RawTypeName<T>();
    // Only look for "::" outside template arguments.
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return std::string(full.substr(cut));
}

}  // namespace engine
