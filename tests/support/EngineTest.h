#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "support/LogCapture.h"

namespace testsupport {

// The test world: every piece of static state reset, then a fresh engine
// with a seeded random, a wall clock fixed at 2026-01-15 12:00 UTC, in-memory
// preferences, a private data folder and the engine log captured.
class EngineTest : public ::testing::Test {
public:
    static constexpr std::uint32_t kSeed = 12345;

protected:
    void SetUp() override;
    void TearDown() override;

    // A folder of this test's own, made empty at set-up (the persistent
    // data path points here).
    const std::string& dataDir() const { return dataDir_; }

    // From here on the wall clock moves on by each frame's unscaled time
    // (from the fixed test date), so wall-clock rules act as frames run.
    static void SetClockFollowsFrames(bool follow = true);

    std::unique_ptr<LogCapture> log;
    std::unique_ptr<engine::Engine> engine;

private:
    std::string dataDir_;
};

// Resets every static and applies the test world's settings without making
// an engine (for tests that make their own).
void ResetWorld();

}  // namespace testsupport
