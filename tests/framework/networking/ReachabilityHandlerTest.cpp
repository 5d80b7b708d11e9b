/*
 * Steps the engine frame by frame and checks when a change of its reachability turns into a status
 * event. Each test starts on Wi-Fi with a fixed frame time. Watch() subscribes to the shared
 * handler and collects its events in seen. The tests then change the engine's value, run frames
 * and compare the list. The last test builds a native source with its own callback and leaves the
 * handler out.
 */
#include "framework/networking/ReachabilityEditor.h"
#include "framework/networking/ReachabilityEditorHandler.h"
#include "framework/networking/ReachabilityHandler.h"
#include "support/EngineTest.h"

using namespace Modules::Networking;
using engine::Application;
using engine::NetworkReachability;

namespace {

class ReachabilityHandlerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFixedStep(0.25);  // four frames make one second of real time
        // The first change each test makes moves away from Wi-Fi, so it counts as a real change.
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ReachabilityHandler& Watch() {
        ReachabilityHandler& h = ReachabilityHandler::Instance();
        // The callback writes into this fixture through the captured pointer, so it may run only
        // while the fixture lives.
        h.NetworkReachabilityStatusChanged.Add([this](NetworkStatus s) { seen.push_back(s); });
        return h;
    }
    std::vector<NetworkStatus> seen;
};

TEST_F(ReachabilityHandlerTest, EngineReachabilityTranslates) {
    struct Case {
        NetworkReachability engine;
        NetworkStatus status;
    };
    for (const Case c : {Case{NetworkReachability::NotReachable, NetworkStatus::NotReachable},
                         Case{NetworkReachability::ReachableViaCarrierDataNetwork, NetworkStatus::ReachableViaWwan},
                         Case{NetworkReachability::ReachableViaLocalAreaNetwork, NetworkStatus::ReachableViaWiFi}}) {
        EXPECT_EQ(ReachabilityEditor::NetworkStatusByType(c.engine), c.status);
    }
}

TEST_F(ReachabilityHandlerTest, AChangeIsSeenAtTheNextCheckEachSecondOfRealTime) {
    ReachabilityHandler& handler = Watch();
    EXPECT_EQ(handler.NetworkStatus(), NetworkStatus::ReachableViaWiFi);  // no event for the first status
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Three frames make 0.75 seconds, short of the check; the fourth reaches 1.0.
    engine->RunFrames(3);
    EXPECT_TRUE(seen.empty());
    engine->RunFrame();
    EXPECT_EQ(seen, std::vector<NetworkStatus>{NetworkStatus::NotReachable});
    EXPECT_EQ(handler.NetworkStatus(), NetworkStatus::NotReachable);
    engine->RunFrames(40);  // staying offline raises nothing more
    EXPECT_EQ(seen.size(), 1u);

    // Each of the two changes gets its own four frames, because a status replaced before the next
    // check would go unseen.
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    engine->RunFrames(4);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine->RunFrames(4);
    EXPECT_EQ(seen, (std::vector<NetworkStatus>{NetworkStatus::NotReachable, NetworkStatus::ReachableViaWwan,
                                                NetworkStatus::ReachableViaWiFi}));
}

TEST_F(ReachabilityHandlerTest, ScaledTimeDoesNotSlowThePolling) {
    Watch();
    // At scale 0 scaled time stands still, so an event after four frames shows that the check
    // counts real time.
    engine::Time::SetTimeScale(0.0f);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    engine->RunFrames(4);
    EXPECT_EQ(seen, std::vector<NetworkStatus>{NetworkStatus::NotReachable});
}

TEST_F(ReachabilityHandlerTest, StoppedCheckingSeesNoMoreChanges) {
    ReachabilityHandler& handler = Watch();
    // The cast holds only while the handler's source is the editor one.
    static_cast<ReachabilityEditor&>(handler.Source()).Handler().StopChecking();
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    engine->RunFrames(12);
    EXPECT_TRUE(seen.empty());
}

}  // namespace

#include "framework/networking/ReachabilityAndroid.h"

namespace {

TEST_F(ReachabilityHandlerTest, NativeSourceAsksTheNativeLibrarySet) {
    std::vector<NetworkStatus> reported;
    ReachabilityAndroid native([&](NetworkStatus s) { reported.push_back(s); });
    EXPECT_EQ(native.GetNetworkStatus(), NetworkStatus::ReachableViaWiFi);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Half a second is enough here, where the handler's check takes a full one. The Wi-Fi status
    // at the start is not reported.
    engine->RunFrames(2);
    EXPECT_EQ(reported, std::vector<NetworkStatus>{NetworkStatus::ReachableViaWwan});
}

}  // namespace
