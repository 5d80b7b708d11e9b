// One frame that runs ten queued plays through the game's sound front end
// over the game's whole sound library, with the heap allocations each frame
// makes once warm (counted by replacing the global new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"
#include "SourcePaths.h"
#include "audio/AudioKeys.h"
#include "audio/SoundsManager.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "platform/Engine.h"
#include "platform/time/Clock.h"

namespace {

// Contact and button sounds as a busy frame of a run asks for them.
constexpr const char* kKeys[] = {
    AudioKeys::InGame::COIN_COLLISION,     AudioKeys::InGame::SEAL_COLLISION, AudioKeys::InGame::STONE_COLLISION,
    AudioKeys::InGame::TREE_COLLISION,     AudioKeys::InGame::BEAR_HIT,       AudioKeys::InGame::PENGUIN_JUMP,
    AudioKeys::InGame::SNOW_COLLISION_HIT, AudioKeys::UI::BUTTON_CLICK_3,     AudioKeys::UI::COINS_ADD,
    AudioKeys::InGame::FISH_HIT,
};

void BM_FrameWithTenQueuedPlays(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Application::SetDataPath(GAME_SOURCE_DIR "/assets");
    // The wall clock moves on by each frame's time, so minimum times and
    // clip ends act as in a game running at 60 frames a second.
    engine::Clock::SetFollowsFrames(true);
    engine::Engine eng;
    engine::Instantiate("Audio/SoundsManager");
    auto* audio = engine::Instantiate("Audio/AudioManager")->GetComponent<AudioManager>();
    GameManager::OnGamePostLoad().Invoke();
    auto frame = [&] {
        for (const char* key : kKeys) audio->PlayAudioWithKey(key);
        eng.RunFrame();
    };
    for (int i = 0; i < 600; ++i) frame();  // pools and tables warm
    benchsupport::RunFramesCountingAllocations(state, frame);
    state.counters["sound objects"] = static_cast<double>(SoundsManager::GetPlayingAudioObjects("", true).size());
}
BENCHMARK(BM_FrameWithTenQueuedPlays);

}  // namespace

BENCHMARK_MAIN();
