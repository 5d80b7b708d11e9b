#pragma once
#include <memory>

#include "platform/render/RenderBackend.h"

namespace engine {

class SdlRenderBackend;

// The headless back end: draws nothing, only counts the frames it was given.
// With capture on it also draws each frame off-screen at the screen's size,
// so the screen can be read back (screenshots) without a window.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend();
    ~NullRenderBackend() override;

    const char* name() const override { return "null"; }
    void RenderFrame() override;
    bool ReadPixels(Image& out) const override;
    int framesRendered() const { return framesRendered_; }

    bool capture() const { return offscreen_ != nullptr; }
    void SetCapture(bool on);

private:
    int framesRendered_ = 0;
    std::unique_ptr<SdlRenderBackend> offscreen_;
};

}  // namespace engine
