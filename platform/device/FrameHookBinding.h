#pragma once
#include <functional>
#include <memory>

#include "platform/core/Engine.h"

namespace engine {

// A frame hook that a service keeps registered in whichever engine is
// running. Bind() is cheap once bound; when the engine that holds the hook
// is destroyed (its hooks die with it) the binding notices, and the next
// Bind() registers the hook in the new engine. Main thread only.
class FrameHookBinding {
public:
    FrameHookBinding(FramePhase phase, std::function<void()> hook);
    ~FrameHookBinding();
    FrameHookBinding(const FrameHookBinding&) = delete;
    FrameHookBinding& operator=(const FrameHookBinding&) = delete;

    // Registers the hook in the running engine unless it is there already.
    // Returns false when no engine runs.
    bool Bind();
    // Removes the hook from the engine that holds it, if that engine lives.
    void Unbind();
    bool bound() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
