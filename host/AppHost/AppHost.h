#pragma once
#include <memory>

#include "host/AppHost/IAppHost.h"

namespace Modules::Trellis {

class CommonAppHostBuilder;

// The process's one active host. Main thread only.
class AppHost {
public:
    static const std::shared_ptr<IAppHost>& Instance();
    static void SetInstance(std::shared_ptr<IAppHost> host);

    // Nothing when this host is active already. Another active host fails
    // with "Another application host is already active." A null host
    // clears the slot.
    static void AttachAppHost(std::shared_ptr<IAppHost> host);
    // Clears the slot when it holds this host; otherwise logs a warning.
    static void DetachAppHost(const IAppHost* host);

    // A new builder that holds the storage-service plug-in.
    static std::shared_ptr<CommonAppHostBuilder> CreateDefault();
};

}  // namespace Modules::Trellis
