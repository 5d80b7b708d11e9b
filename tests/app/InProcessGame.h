#pragma once
// The clean start of a whole game played in process: no static state left
// from an earlier test, settings in memory, the given seed and the scripted
// player's repeatable clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/ScriptedPlayer.h"
#include "platform/Engine.h"
#include "platform/camera/Screen.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tasks/TaskPool.h"

namespace apptest {

inline void StartCleanGame(std::uint32_t seed) {
    engine::StaticState::ResetAll();
    engine::PlayerPrefs::SetInMemory(true);
    engine::Random::InitState(seed);
    engine::Debug::SetPrintToStderr(false);
    ScriptedPlayer::UseRepeatableClock();
}

// Frames of the game, each after the workers' tasks have settled.
inline void RunFrames(engine::Engine& e, int count) {
    for (int i = 0; i < count; ++i) {
        engine::TaskPool::WaitUntilIdle(1.0);
        e.RunFrame();
    }
}

// A screen size a test plays the game at.
struct Aspect {
    const char* name;
    int width;
    int height;
};
inline std::string AspectName(const ::testing::TestParamInfo<Aspect>& info) { return info.param.name; }

// A clean game at seed 1 on a screen of the parameter's size.
class SizedGameTest : public ::testing::TestWithParam<Aspect> {
protected:
    void SetUp() override {
        StartCleanGame(1);
        engine::Screen::SetResolution(GetParam().width, GetParam().height);
    }
    void TearDown() override { engine::StaticState::ResetAll(); }
};

}  // namespace apptest
