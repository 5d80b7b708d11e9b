/*
 * Keeps one shared pointer to the active application host and controls who may fill or clear it.
 * Attaching refuses a second host, detaching clears the slot only for the host it holds, and
 * SetInstance replaces the content unchecked.
 */
#include "host/AppHost/AppHost.h"

#include "host/AppHost/CommonAppHostBuilder.h"
#include "host/Storage/StorageServicePlugin.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis {
namespace {

// A function-local static is built on first use, so the slot is ready whenever another static
// initialiser asks for it.
std::shared_ptr<IAppHost>& slot() {
    static std::shared_ptr<IAppHost> instance;
    return instance;
}

engine::StaticReset reset_{"AppHost.Instance", [] { slot().reset(); }};

}  // namespace

const std::shared_ptr<IAppHost>& AppHost::Instance() { return slot(); }
void AppHost::SetInstance(std::shared_ptr<IAppHost> host) { slot() = std::move(host); }

void AppHost::AttachAppHost(std::shared_ptr<IAppHost> host) {
    auto& active = slot();
    if (host && active == host) return;
    if (host && active) throw engine::InvalidOperationException("Another application host is already active.");
    active = std::move(host);
}

void AppHost::DetachAppHost(const IAppHost* host) {
    auto& active = slot();
    if (active && active.get() == host) {
        // This may drop the last reference and destroy the host, so the pointer passed in must not
        // be used afterwards.
        active.reset();
        return;
    }
    engine::Debug::LogWarning("Failed to detach application host because it is not attached.");
}

std::shared_ptr<CommonAppHostBuilder> AppHost::CreateDefault() {
    auto builder = std::make_shared<CommonAppHostBuilder>();
    Storage::StorageServicePluginExtension::AddStorageService(*builder);
    return builder;
}

}  // namespace Modules::Trellis
