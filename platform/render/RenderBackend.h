#pragma once
#include <memory>

#include "platform/graphics/Image.h"

namespace engine {

// What draws the scene. Every engine calls the current back end once a frame,
// in its render phase (after the immediate-mode GUI pass). The null back end
// is current until another is set.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // A short name for logs ("null", "sdl").
    virtual const char* name() const = 0;
    // Draws the scene as it stands now: each camera in depth order with the
    // renderers it sees back to front, then the immediate-mode GUI on top.
    virtual void RenderFrame() = 0;
    // The picture of the last frame drawn, rows from the top; false (and an
    // empty picture) for a back end that keeps none.
    virtual bool ReadPixels(Image& out) const {
        out = Image();
        return false;
    }

    // Null puts the null back end back.
    static void SetCurrent(std::shared_ptr<RenderBackend> backend);
    static RenderBackend& current();
};

}  // namespace engine
