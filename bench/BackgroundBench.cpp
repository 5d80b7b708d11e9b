// One frame of the course's scenery: the game's tiled location background
// (growing ahead of the camera, dropping tiles behind it) and a set of
// parallax objects, with the heap allocations per warm frame (target 0).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "SourcePaths.h"
#include "flight/CameraController.h"
#include "platform/Engine.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/resources/Template.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"
#include "world/ParallaxObjects.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCameraStep = -40.0f;  // the penguin flies toward negative x

void BM_TiledBackgroundWithParallaxFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    engine::Engine e;
    engine::Screen::SetResolution(1920, 1080);
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetActive(false);
    auto* lens = cameraObject->AddComponent<engine::Camera2D>();
    cameraObject->AddComponent<CameraController>()->mainCamera = lens;
    cameraObject->SetActive(true);
    engine::Transform* cameraTransform = cameraObject->transform();
    cameraTransform->SetPosition({0, 0, -10});

    auto* manager = engine::Instantiate<BackgroundManager>("World/BackgroundManager");
    engine::Transform* level = engine::GameObject::Create("Level")->transform();
    manager->CreateBackground(BackgroundType::StartLocation, level, false, true);
    manager->CreateBackground(manager->InitialBackgroundType(), level, true, false);
    auto* parallax = engine::Instantiate<ParallaxObjects>("World/ParallaxObjects");
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        engine::Transform* t = engine::GameObject::Create("Decor")->transform();
        t->SetPosition({-200.0f * static_cast<float>(i), 0, 0});
        parallax->AddParallaxObject(t, 0.25f);
    }

    float x = 0.0f;
    auto frame = [&] {
        x += kCameraStep;
        cameraTransform->SetPosition({x, 0, -10});
        const engine::Vector2 offset{kCameraStep, 0.0f};
        manager->UpdateBackgroundManager(kFrame, offset);
        parallax->UpdateParallaxObjects(kFrame, offset);
    };
    // Warm: far enough that the start scene has ended behind the camera and
    // every layer has recycled tiles through its pool.
    // Engine frames carry out the destructions.
    for (int i = 0; i < 3000; ++i) {
        frame();
        e.RunFrames(1);
    }

    // Counted over a fixed run of frames outside the timing loop, so the
    // benchmark library's own allocations stay out of the figure.
    constexpr int kCounted = 1000;
    const long before = benchsupport::g_allocations.load();
    for (int i = 0; i < kCounted; ++i) frame();
    const long allocations = benchsupport::g_allocations.load() - before;
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / kCounted;
    std::size_t tiles = 0;
    for (const auto& background : manager->ExistingBackgrounds()) {
        for (const auto& layer : background->Layers()) tiles += layer->BackgroundTiles().size();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_TiledBackgroundWithParallaxFrame)->Arg(0)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
