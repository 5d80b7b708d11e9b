/*
 * Plays one rewarded video from start-up to its answer, driving the advertising manager with the
 * editor's service. The fixture fixes resolution, orientation and network before the test, and
 * helpers pass time by running frames and press the close button by pointer. The steps depend on
 * their order: initialise, wait for the worker's result, let the first loads pass, then show,
 * watch and close.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flight/CustomAdvertisingManager.h"
#include "monetization/ads/AdvertisingEditorCanvas.h"
#include "monetization/ads/DefaultAdvertisingTestData.h"
#include "monetization/ads/EditorAdvertisingServiceImplementor.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

using namespace Modules::Advertising;
using Modules::General::ServicesInitialization::InitializationStatus;

namespace {

class EditorServiceAdvertisingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::SetDeviceOrientation(engine::DeviceOrientation::Portrait);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Counts 60 frames to a second; adding 0.5 before the cast rounds to the nearest frame, so
    // 15.5 seconds gives 930 frames.
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // A failed assertion here leaves just this helper, so the calling test carries on with its own
    // checks.
    void TapCloseButton() {
        auto* canvas = AdvertisingEditorCanvas::Template().Instance();
        ASSERT_NE(canvas, nullptr);
        auto* rect = canvas->closeButton->gameObject()->GetComponent<engine::UI::RectTransform>();
        engine::Input::FeedTap(0, rect->screenRect().center());
        engine->RunFrames(2);
    }

    AdvertisingEditorSettings settings;
};

TEST_F(EditorServiceAdvertisingTest, RewardedVideoShownAndClosedThroughTheEditorService) {
    auto service = std::make_shared<EditorAdvertisingServiceImplementor>(settings);
    auto info = std::make_shared<AdvertisingNecessaryGameData>();
    CustomAdvertisingManager manager;
    std::vector<InitializationStatus> started;
    manager.OnInitialized += [&](InitializationStatus status) { started.push_back(status); };
    manager.Initialize({service}, info, {std::make_shared<DefaultAdvertisingTestData>()}, nullptr, nullptr);
    // The service starts on a worker; the result comes at a scheduler step after it.
    for (int i = 0; i < 500 && started.empty(); ++i) {
        // Frames alone give the worker no real time, hence the one millisecond sleep. The 500
        // rounds bound the wait: a start that gives no result fails the check below instead of
        // hanging.
        engine->RunFrame();
        if (started.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RunSeconds(1.1f);  // the service's first loads
    EXPECT_EQ(started, std::vector<InitializationStatus>{InitializationStatus::Success});

    std::vector<bool> answers;
    manager.ShowVideo([&](bool shown) { answers.push_back(shown); }, CustomAdPlacementType::FreeUpgrade);
    engine->RunFrames(1);
    EXPECT_TRUE(manager.IsFullScreenAdShowing());
    RunSeconds(15.5f);  // watched to the end
    TapCloseButton();
    EXPECT_FALSE(manager.IsFullScreenAdShowing());
    // Comparing the whole vector also proves that the callback ran exactly once.
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Banners and interstitials stay off for this player.
    int interstitials = 0;
    manager.ShowInterstitial("BeforeResult", [&] { ++interstitials; });
    // No frame runs in between, so the callback must come from inside ShowInterstitial even though
    // no ad is shown.
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(manager.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
}

}  // namespace
