#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The string values a field has in the root object's components of a
// template (in the components' order; those without it, or with another
// kind of value, give none), read from its file without loading it: a
// template's key fields stand near its top, and loading builds the whole
// tree. Read once a name and kept (a new start reads again). Empty for a
// template that does not exist or cannot be read.
std::vector<std::string> RootComponentStrings(std::string_view templateName, std::string_view field);

}  // namespace engine
