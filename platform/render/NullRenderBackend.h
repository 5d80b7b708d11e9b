#pragma once
#include "platform/render/RenderBackend.h"

namespace engine {

// The headless back end: draws nothing, only counts the frames it was given.
class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void RenderFrame() override { ++framesRendered_; }
    int framesRendered() const { return framesRendered_; }

private:
    int framesRendered_ = 0;
};

}  // namespace engine
