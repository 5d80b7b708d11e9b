#pragma once
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_surface.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BandWorkers;

// The pixels a textured quad samples: rows of RGBA bytes, with the
// texture's colour and alpha modulation.
struct QuadTexels {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    SDL_Color mod{255, 255, 255, 255};
    bool blend = true;
    // Names these pixels while they stay as they are (a new number for new
    // pixels), so what is learnt of them is kept; 0 learns nothing.
    std::uint64_t version = 0;
};

// SDL's software triangles cost some twenty nanoseconds a pixel, and most of
// a frame is sprites and boxes that stand upright in the picture. This draws
// such a quad straight into an RGBA32 picture: nearest texel at each pixel
// centre, tinted by the vertex colour, alpha-blended as SDL blends. The
// quad's vertices are lower-left, lower-right, upper-left, upper-right, as
// the back end pushes them. False (nothing drawn) when the quad is turned,
// sheared, has texture coordinates that do not follow its sides or vertex
// colours that differ: SDL draws those.
//
// Quads can be queued and drawn together: each pixel then takes only the
// quads from the last one that hides it wholly (an opaque texel, an opaque
// fill), which gives the same picture as drawing them one by one in their
// order, and the picture's rows are shared out among the threads.
class UprightQuadDraw {
public:
    // Threads in all, the caller's included.
    explicit UprightQuadDraw(int threads = 1);
    ~UprightQuadDraw();
    UprightQuadDraw(const UprightQuadDraw&) = delete;
    UprightQuadDraw& operator=(const UprightQuadDraw&) = delete;

    // Whether Draw would draw the quad (with texels when it is textured).
    static bool Fits(const SDL_Vertex quad[4], const QuadTexels* texels);
    // Draws one quad now (what was queued first).
    bool Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex quad[4], const QuadTexels* texels);

    // Queues a quad for `target`; false (nothing queued) where Draw would
    // refuse it. The texels must stay as they are until DrawQueued.
    bool Queue(const SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex quad[4], const QuadTexels* texels);
    // Draws the queued quads into the target they were queued for; false
    // when the target could not be locked (the quads are dropped).
    bool DrawQueued(SDL_Surface* target);
    std::size_t queued() const;

    // Drawing through wholly opaque quads to what they hide, for comparing
    // pictures (on by default).
    void SetSkipHidden(bool on) { skipHidden_ = on; }

    struct Job;
    struct Scratch;

private:
    // Whether texel columns [c0, c1] (byte offsets) of the quad's rows are all opaque.
    bool Opaque(const Job& job, const QuadTexels& texels, const SDL_FPoint& u, const SDL_FPoint& v, int c0, int c1);
    static void DrawBand(void* self, int band, int slot);

    std::vector<Job> jobs_;
    std::vector<int> columns_;  // the texel column (byte offset) of each pixel column of each job
    std::vector<Scratch> scratch_;
    // Band b's quads: bandJobs_[bandStart_[b], bandStart_[b + 1]).
    std::vector<std::size_t> bandStart_;
    std::vector<std::size_t> bandFill_;
    std::vector<int> bandJobs_;
    int threads_ = 1;
    std::unique_ptr<BandWorkers> workers_;  // started at the first batch worth sharing
    SDL_Surface* target_ = nullptr;
    int bandRows_ = 0;
    int top_ = 0;
    bool skipHidden_ = true;
    // What is learnt of a quad's whole texel rectangle (inclusive bounds) of
    // known pixels: the bounds of its texels that are not opaque (none when
    // x0 > x1). It holds however the quad moves or is clipped.
    struct OpaqueRect {
        std::uint64_t version = 0;
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    };
    std::vector<OpaqueRect> opaque_;  // a slot a hash
};

}  // namespace engine
