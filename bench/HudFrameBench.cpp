// A flight frame of the always-present HUD while it is busy: a 30-contact
// combo (banner, digits, shakes), collision labels in flight from their
// pool and the sky-diver timer's digits, with the heap allocations of a
// frame once warm.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "SourcePaths.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "progression/StatisticsManager.h"
#include "screens/UniversalScreen.h"

namespace {

GUIControl* MakeControl(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* tween = go->AddComponent<Modules::Legacy::Tweens::TweenScale>();
    tween->duration = 0.1f;
    auto* control = go->AddComponent<GUIControl>();
    GUIControl::TweenData data;
    data.tween = tween;
    control->tweensData.push_back(data);
    return control;
}

engine::Sprite* MakeSprite(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* sprite = go->AddComponent<engine::Sprite>();
    sprite->SetSprite(engine::SpriteCollectionData::Load("gui"), "digit_0");
    return sprite;
}

void BM_HudFlightFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    engine::Application::SetDataPath(GAME_SOURCE_DIR "/assets");
    auto* statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    (void)statistics;
    // The game's sound library and a listener (the game's camera carries it):
    // without them every combo sound logs a warning.
    for (const char* name : {"Audio/AudioManager", "Audio/SoundsManager"}) engine::Instantiate(std::string_view(name));
    engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();

    engine::GameObject* go = engine::GameObject::Create("HUD");
    go->SetActive(false);
    auto* hud = go->AddComponent<UniversalScreen>();
    UniversalScreen::AnnouncerControlInfo combo;
    combo.info.type = AnnouncerType::Combo;
    combo.info.priority = 2;
    combo.control = MakeControl(go, "Combo");
    hud->announcersControlsInfos.push_back(combo);
    hud->announcerNumberControlInfo.control = MakeControl(go, "ComboNumber");
    hud->shakeComboGuiControl = MakeControl(go, "Shake");
    for (int i = 0; i < 10; ++i) hud->combosSpritesInfos.push_back({"digit_" + std::to_string(i), i});
    hud->xSpriteName = "digit_x";
    hud->announcerFirstNumberSprite = MakeSprite(go, "First");
    hud->announcerSecondNumberSprite = MakeSprite(go, "Second");
    hud->comboRewardControlPrefab = engine::TemplateRef("GUI/ComboRewardLabel");
    go->SetActive(true);
    e.RunFrame();
    Level::OnLevelStateChanged().Invoke(LevelState::Flying, {});

    int frame = 0;
    const auto oneFrame = [&] {
        // A new contact every fourth frame up to 30, then the streak starts over.
        if (frame % 4 == 0) {
            const int count = (frame / 4) % 31;
            Level::OnCollisionWithObstacle().Invoke(count, {0.0f, 0.0f, 0.0f});
        }
        hud->UpdateSkyDiver(0.0f);
        benchmark::DoNotOptimize(
            UniversalScreen::SkyDiverDigitsOf(12.34f + 0.01f * static_cast<float>(frame % 100), 0.0f, 10.0f, 100.0f));
        e.RunFrame();
        ++frame;
    };
    for (int i = 0; i < 600; ++i) oneFrame();  // warm: every label of the pool made
    benchsupport::RunFramesCountingAllocations(state, oneFrame);
}
BENCHMARK(BM_HudFlightFrame);

}  // namespace

BENCHMARK_MAIN();
