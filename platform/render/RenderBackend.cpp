#include "platform/render/RenderBackend.h"

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/ScreenReadback.h"
#include "platform/render/NullRenderBackend.h"

namespace engine {
namespace {

std::shared_ptr<RenderBackend>& currentBackend() {
    static std::shared_ptr<RenderBackend> backend = std::make_shared<NullRenderBackend>();
    return backend;
}

StaticReset reset_{"engine::RenderBackend", [] { currentBackend() = std::make_shared<NullRenderBackend>(); }};

// Every engine draws through whatever back end is current when its frame renders.
const bool hooked_ = [] {
    Engine::AddCreationHook([](Engine& engine) {
        engine.AddFrameHook(FramePhase::Render, [] {
            // Held for the call: the back end may replace itself while drawing.
            std::shared_ptr<RenderBackend> backend = currentBackend();
            backend->RenderFrame();
        });
    });
    SetScreenReader([](Image& out) { return currentBackend()->ReadPixels(out); });
    return true;
}();

}  // namespace

void RenderBackend::SetCurrent(std::shared_ptr<RenderBackend> backend) {
    currentBackend() = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
}

RenderBackend& RenderBackend::current() { return *currentBackend(); }

}  // namespace engine
