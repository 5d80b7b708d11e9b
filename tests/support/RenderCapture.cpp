/*
 * Renders the current scene into images for tests to examine. Capture does the drawing, and the
 * PNG and bounding-box helpers build on it; a fresh back end is made for each picture, so none is
 * shared between captures.
 */
#include "support/RenderCapture.h"

#include <algorithm>

#include "framework/utilities/SceneObjectExtension.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/render/SdlRenderBackend.h"

namespace testsupport {

void InstallImmediateDrawer() {
    SceneObjectExtension::SetImmediateDrawer([](const SceneObjectExtension::ImmediateMeshDraw& d) {
        engine::SdlRenderBackend::DrawMeshNow(*d.mesh, *d.material, d.position, d.rotation, d.scale);
    });
}

// The drawer is installed before the frame is rendered, so meshes drawn at once during it reach
// the SDL back end.
engine::Image RenderCapture::Capture(int width, int height) {
    InstallImmediateDrawer();
    engine::SdlRenderBackend backend(width, height);
    backend.RenderFrame();
    return backend.ReadPixels();
}

// Finds the object by comparing a picture with it and one without it, so parts that don't change a
// pixel's colour are not counted. The object should be active beforehand: it is switched on again
// at the end whatever its state was.
engine::Rect RenderCapture::DrawnBox(engine::GameObject* object, int width, int height) {
    const engine::Image with = Capture(width, height);
    object->SetActive(false);
    const engine::Image without = Capture(width, height);
    object->SetActive(true);
    // The box starts inside out, so the first changed pixel sets all four sides, and right stays
    // below left when nothing changed.
    int left = with.width, top = with.height, right = -1, bottom = -1;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (with.GetPixel(x, y) == without.GetPixel(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) return {};
    // Both edge pixels belong to the box, hence the added one: changes from column 3 to column 5
    // give a width of 3.
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
            static_cast<float>(bottom - top + 1)};
}

engine::Image RenderCapture::CaptureToPng(const std::string& path, std::string* error, int width, int height) {
    engine::Image image = Capture(width, height);
    if (!engine::ImageCodec::SavePng(image, path, error)) return {};
    return image;
}

std::optional<engine::Image> RenderCapture::ReadPng(const std::string& path, std::string* error) {
    return engine::ImageCodec::Load(path, error);
}

// An orthographic size is half the view's height, so a 1080-pixel screen gives 540 units above and
// below the centre. It is worked out once, so set the resolution before calling this.
engine::Camera* MakePixelCamera(engine::Vector3 position, engine::Color clear, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = engine::Screen::height() / 2.0f;
    camera->backgroundColor = clear;
    return camera;
}

}  // namespace testsupport
