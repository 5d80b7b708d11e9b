#pragma once
#include <functional>
#include <memory>

#include "platform/core/Engine.h"

namespace engine {

// Keeps one frame hook registered with whichever engine is running, for
// static services that must not depend on being set up per engine: Ensure
// registers the hook when this slot has none in the running engine (a new
// engine drops the old engine's hooks, and with them the slot's token).
class FrameHookSlot {
public:
    // True when the hook is (now) registered; false with no running engine.
    bool Ensure(FramePhase phase, std::function<void()> hook) {
        if (!token_.expired()) return true;
        Engine* e = Engine::Current();
        if (!e) return false;
        auto token = std::make_shared<char>(0);
        token_ = token;
        id_ = e->AddFrameHook(phase, [token, hook = std::move(hook)] { hook(); });
        return true;
    }
    // Removes the hook from the running engine, if it is registered there.
    void Reset() {
        if (!token_.expired()) {
            if (Engine* e = Engine::Current()) e->RemoveFrameHook(id_);
        }
        token_.reset();
        id_ = 0;
    }

private:
    std::weak_ptr<char> token_;
    int id_ = 0;
};

}  // namespace engine
