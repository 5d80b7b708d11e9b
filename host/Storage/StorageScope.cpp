/*
 * Gives a storage scope as text, for use in messages.
 */
#include "host/Storage/StorageScope.h"

namespace Modules::Trellis::Storage {

std::string ToString(StorageScope scope) {
    switch (scope) {
        case StorageScope::Undefined:
            return "Undefined";
        case StorageScope::Roaming:
            return "Roaming";
        case StorageScope::Local:
            return "Local";
        case StorageScope::Cache:
            return "Cache";
    }
    // Reached only by a number cast to the enum from outside its values: 7 gives "7".
    return std::to_string(static_cast<int>(scope));
}

}  // namespace Modules::Trellis::Storage
