#include "support/RenderCapture.h"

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

engine::Image RenderCapture::Capture(int width, int height) {
    InstallImmediateDrawer();
    engine::SdlRenderBackend backend(width, height);
    backend.RenderFrame();
    return backend.ReadPixels();
}

engine::Image RenderCapture::CaptureToPng(const std::string& path, std::string* error, int width, int height) {
    engine::Image image = Capture(width, height);
    if (!engine::ImageCodec::SavePng(image, path, error)) return {};
    return image;
}

std::optional<engine::Image> RenderCapture::ReadPng(const std::string& path, std::string* error) {
    return engine::ImageCodec::Load(path, error);
}

engine::Camera* MakePixelCamera(engine::Vector3 position, engine::Color clear, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = engine::Screen::height() / 2.0f;
    camera->backgroundColor = clear;
    return camera;
}

}  // namespace testsupport
