#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class Window;
class Mesh;
class Material;

// The SDL back end. Without a window it draws each frame into an off-screen
// picture with SDL's software renderer, so a frame looks the same with or
// without a display. With a window it draws through an accelerated SDL
// renderer made for the window (vsync when offered), into a frame kept on
// the renderer so it can be read back; where none can be made (no GL, or
// SDL_RENDER_DRIVER=software) it keeps the software picture and shows it in
// the window. The log says once which renderer draws the window.
//
// Sprites of a collection with a sheet are drawn from it (sliced sprites by
// their nine slices, tiled ones tile by tile), tinted by their colour; mesh
// renderers with their material's colour and main texture; text meshes with
// their glyph sheet; particles as squares of their material's texture, or
// discs without one. Sprites without a sheet are drawn as their rectangles
// (sliced sprites with their middle slice marked, tiled ones with their
// tile grid) in a colour derived from the sprite's name and tinted by its
// colour, with the name when it fits. Skeletons are the box around their
// bones with the name of the current animation, colliders their boxes when
// switched on. Everything is sorted by RenderSortKey (sorting groups,
// layers, orders, queues, distance); a UIMaskBase hides what stands behind
// it by its screen box. The first camera clears its viewport with its
// background colour; later cameras draw over it. Engine UI canvases go over
// the cameras, the immediate-mode GUI on top.
class SdlRenderBackend : public RenderBackend {
public:
    // A picture of the given size; 0 follows the screen's size (as it is at
    // each frame).
    explicit SdlRenderBackend(int width = 0, int height = 0);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    const char* name() const override { return "sdl"; }
    void RenderFrame() override;

    // False when SDL could not make the picture (the reason was logged);
    // frames are then skipped.
    bool valid() const;
    int width() const;
    int height() const;

    // The picture of the last frame drawn (black before the first); false
    // when there is no picture.
    bool ReadPixels(Image& out) const override;
    Image ReadPixels() const;
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    // Shows every frame in the window, whose size the picture then follows.
    // The window must outlive this back end, or be unset first. Textures
    // are uploaded again for the new renderer.
    void SetWindow(Window* window);
    // Whether frames are drawn through an accelerated renderer, and its
    // SDL name ("software" for the software picture).
    bool accelerated() const;
    const std::string& rendererName() const;

    // A mesh drawn at once with its material, moved, turned and scaled by
    // the transform given: into the frame being drawn, over the scene as
    // the main camera (else the first) sees it, under the canvases and the
    // GUI, in call order. The mesh is copied at the call. A draw made
    // between frames goes into the next picture an SDL back end draws; the
    // engine's end of frame drops the draws no picture took.
    static void DrawMeshNow(const Mesh& mesh, const Material& material, Vector3 position, Quaternion rotation,
                            Vector3 scale);

    // Threads that draw the software picture, the caller's included. One
    // at first: on a busy machine the frame waits for a helper the system
    // is slow to run, and most of the game's batches are too small to share.
    void SetDrawThreads(int threads);

    // Debug switch: draw the boxes of the 2D colliders, and of the skeletons'
    // bones with their animations' names.
    bool drawColliders() const;
    void SetDrawColliders(bool on);

    // The colour a sprite of that name is drawn in, before its tint.
    static Color NameColor(std::string_view name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
