#pragma once
// The clean start of a whole game played in process: no static state left
// from an earlier test, settings in memory, the given seed and the scripted
// player's repeatable clock.
#include <cstdint>

#include "app/ScriptedPlayer.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"

namespace apptest {

inline void StartCleanGame(std::uint32_t seed) {
    engine::StaticState::ResetAll();
    engine::PlayerPrefs::SetInMemory(true);
    engine::Random::InitState(seed);
    engine::Debug::SetPrintToStderr(false);
    ScriptedPlayer::UseRepeatableClock();
}

}  // namespace apptest
