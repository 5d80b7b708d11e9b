/*
 * Counts frames and, while capture is on, has an off-screen SdlRenderBackend draw them for
 * ReadPixels to return.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/render/SdlRenderBackend.h"

namespace engine {

// Defined here, where SdlRenderBackend is complete, because the unique_ptr member must be able to
// delete it.
NullRenderBackend::NullRenderBackend() = default;
NullRenderBackend::~NullRenderBackend() = default;

void NullRenderBackend::RenderFrame() {
    ++framesRendered_;
    if (offscreen_) offscreen_->RenderFrame();
}

bool NullRenderBackend::ReadPixels(Image& out) const {
    if (!offscreen_) return RenderBackend::ReadPixels(out);
    offscreen_->ReadPixels(out);
    return !out.empty();
}

void NullRenderBackend::SetCapture(bool on) {
    if (on && !offscreen_) offscreen_ = std::make_unique<SdlRenderBackend>();
    if (!on) offscreen_.reset();
}

}  // namespace engine
