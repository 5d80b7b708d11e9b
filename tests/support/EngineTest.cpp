/*
 * Builds a repeatable world around each test and takes it down again. Set-up resets static state
 * first, then applies the fixed settings, the data folder, the log capture and at last the engine;
 * tear-down destroys the engine before it checks the log.
 */
#include "support/EngineTest.h"

#include <unistd.h>

#include <filesystem>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "support/RenderCapture.h"

namespace testsupport {

void ResetWorld() {
    engine::StaticState::ResetAll();
    engine::PlayerPrefs::SetInMemory(true);
    engine::Random::InitState(EngineTest::kSeed);
    engine::Clock::SetFixed(engine::DateTime(2026, 1, 15, 12, 0, 0, engine::DateTimeKind::Utc));
    InstallImmediateDrawer();
}

void EngineTest::SetUp() {
    ResetWorld();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have slashes in their names, which would create nested folders:
    // "A/B.c/0" becomes "A_B.c_0". The process id keeps test programs that run in parallel apart.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dataDir_ =
        (std::filesystem::temp_directory_path() / ("penguin-tests-" + std::to_string(::getpid())) / name).string();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::Application::SetPersistentDataPath(dataDir_);
    log = std::make_unique<LogCapture>();
    engine = std::make_unique<engine::Engine>();
}

void EngineTest::SetClockFollowsFrames(bool follow) { engine::Clock::SetFollowsFrames(follow); }

void EngineTest::TearDown() {
    // The engine goes first, so that errors logged during its shutdown are still captured and
    // reported.
    engine.reset();
    // An error a test did not expect is a failure, not noise.
    if (log) log->ReportUnreadErrors();
    log.reset();
    engine::StaticState::ResetAll();
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace testsupport
