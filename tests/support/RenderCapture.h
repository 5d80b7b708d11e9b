#pragma once
#include <optional>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/graphics/Image.h"
#include "platform/math/Rect.h"

namespace engine {
class GameObject;
}

namespace testsupport {

// Draws the scene as it stands off-screen, the way the SDL back end draws a
// frame, so a test can check pixels and a person can look at the PNG.
class RenderCapture {
public:
    // A picture of the given size; 0 takes the screen's size.
    static engine::Image Capture(int width = 0, int height = 0);
    // The same, also written to `path` as a PNG; an empty picture when the
    // file could not be written (the reason in `error`).
    static engine::Image CaptureToPng(const std::string& path, std::string* error = nullptr, int width = 0,
                                      int height = 0);
    // Reads a PNG (any kind) as RGBA; nothing, with the reason in `error`,
    // when it cannot be read.
    static std::optional<engine::Image> ReadPng(const std::string& path, std::string* error = nullptr);
    // The pixels `object` draws in a picture of the given size: the box of
    // what changes when it is switched off (empty when nothing does).
    static engine::Rect DrawnBox(engine::GameObject* object, int width = 0, int height = 0);
};

// Meshes drawn at once (SceneObjectExtension::Render) go to the SDL back
// end's next picture, as in the game; EngineTest installs this at set-up.
void InstallImmediateDrawer();

// A GameObject `name` at `position` with an orthographic camera on which one
// world unit is one pixel of the screen as it is set now, clearing to `clear`.
engine::Camera* MakePixelCamera(engine::Vector3 position, engine::Color clear, const char* name = "Camera");

}  // namespace testsupport
