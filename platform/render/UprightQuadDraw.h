#pragma once
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_surface.h>

#include <cstdint>
#include <vector>

namespace engine {

// The pixels a textured quad samples: rows of RGBA bytes, with the
// texture's colour and alpha modulation.
struct QuadTexels {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    SDL_Color mod{255, 255, 255, 255};
    bool blend = true;
};

// SDL's software triangles cost some twenty nanoseconds a pixel, and most of
// a frame is sprites and boxes that stand upright in the picture. This draws
// such a quad straight into an RGBA32 picture: nearest texel at each pixel
// centre, tinted by the vertex colour, alpha-blended as SDL blends. The
// quad's vertices are lower-left, lower-right, upper-left, upper-right, as
// the back end pushes them. False (nothing drawn) when the quad is turned,
// sheared, has texture coordinates that do not follow its sides or vertex
// colours that differ: SDL draws those.
class UprightQuadDraw {
public:
    // Whether Draw would draw the quad (with texels when it is textured).
    static bool Fits(const SDL_Vertex quad[4], const QuadTexels* texels);
    bool Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex quad[4], const QuadTexels* texels);

private:
    std::vector<int> columns_;          // scratch: the texel column of each pixel column
    std::uint8_t modulated_[4][256]{};  // scratch: each channel's values after the tint
};

}  // namespace engine
