#pragma once
#include <string>

namespace Modules::Trellis::Storage {

// Where a data source's relative path is rooted. Undefined: the path is
// used unchanged.
enum class StorageScope : int { Undefined = 0, Roaming = 1, Local = 2, Cache = 3 };

// "Roaming", or the number for a value outside the enum.
std::string ToString(StorageScope scope);

}  // namespace Modules::Trellis::Storage
