/*
 * Maps scopes to the engine's folders: Roaming and Local become subfolders of the persistent data
 * path, while Cache is the temporary cache path itself.
 */
#include "host/Storage/StorageServiceGeneric.h"

#include "platform/core/Application.h"

namespace Modules::Trellis::Storage {

std::string StorageServiceGeneric::GetScopeLocation(StorageScope scope) {
    switch (scope) {
        case StorageScope::Roaming:
        case StorageScope::Local:
            return GetScopeDefaultLocation(engine::Application::persistentDataPath(), scope);
        case StorageScope::Cache:
            return engine::Application::temporaryCachePath();
        // Undefined ends here too.
        default:
            ThrowUnknownScope(scope);
    }
}

}  // namespace Modules::Trellis::Storage
