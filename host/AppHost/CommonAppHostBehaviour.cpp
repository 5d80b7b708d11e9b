#include "host/AppHost/CommonAppHostBehaviour.h"

#include "host/AppHost/CommonAppHost.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::Trellis {

ENGINE_REGISTER_COMPONENT(CommonAppHostBehaviour);

void CommonAppHostBehaviour::OnApplicationPause(bool paused) {
    if (!host) return;
    if (paused) {
        host->ProcessAppPause();
    } else {
        host->ProcessAppResume();
    }
}

void CommonAppHostBehaviour::Update() {
    if (host) host->ProcessUpdate();
}

void CommonAppHostBehaviour::OnDestroy() {
    // Released first: quit detaches the host, and this may be its last owner.
    std::shared_ptr<CommonAppHost> reported = std::move(host);
    if (reported) reported->ProcessAppQuit();
}

}  // namespace Modules::Trellis
