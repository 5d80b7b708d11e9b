#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace Modules::Trellis {

class CommonAppHost;

// Reports the application's pause, resume, frames and destruction to the
// host that made it.
class CommonAppHostBehaviour final : public engine::Component {
public:
    std::shared_ptr<CommonAppHost> host;

    void OnApplicationPause(bool paused) override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Modules::Trellis
