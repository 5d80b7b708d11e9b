/*
 * Gives the pool tests one event list shared by all probes, registers the probe component and
 * points the engine at the templates of these tests.
 */
#include "PoolTestSupport.h"

#include "SourcePaths.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

namespace pooltest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    static engine::StaticReset reset{"pooltest::Events", [] { events.clear(); }};
    return events;
}

ENGINE_REGISTER_COMPONENT(PoolProbe);

void PoolTest::SetUp() {
    EngineTest::SetUp();
    engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/framework/pool/data");
}

std::vector<std::string> PoolTest::TakeEvents() {
    std::vector<std::string> out;
    // The swap hands over the events and empties the shared list in one step.
    out.swap(Events());
    return out;
}

}  // namespace pooltest
