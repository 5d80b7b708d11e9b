/*
 * Checks two callback-driven Java classes, network reachability and system dialogs, by calling
 * their static methods and reading what RecordingProxy objects received. Neither calls back from
 * inside the Java call: the answer arrives while the engine runs a frame, so every check of a
 * proxy follows a RunFrame. The reachability proxy hears changes only, whereas a dialog answers
 * each time it is shown.
 */
#include <gtest/gtest.h>

#include "AndroidTestSupport.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaVM.h"
#include "platform/android/KXToolset.h"
#include "support/EngineTest.h"
#include "support/JavaCallRecorder.h"

using namespace engine;
using namespace engine::android;
using androidtest::OnOtherThread;
using testsupport::RecordingProxy;

namespace {

class KXToolsetTest : public testsupport::EngineTest {
protected:
    std::shared_ptr<RecordingProxy> NewProxy() {
        return std::make_shared<RecordingProxy>(KXToolset::CallbackInterface);
    }
};

TEST_F(KXToolsetTest, ReachabilityAnswersEachChangeOfTheDevicesNetwork) {
    JavaClass c(KXToolset::NetworkReachabilityClass);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The status is a plain number: 2 for a local network, and further down 0 for none and 1 for
    // carrier data.
    EXPECT_EQ(c.CallStatic<std::int32_t>("KXNetworkReachabilityNetworkStatus"), 2);
    auto proxy = NewProxy();
    // The network in place at registration is the starting point and is not itself reported.
    c.CallStatic("KXNetworkReachabilityInit", proxy);
    engine->RunFrames(3);
    EXPECT_TRUE(proxy->calls().empty());  // no change yet

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Three frames but one callback, since the state changed once.
    engine->RunFrames(3);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    engine->RunFrame();
    auto calls = proxy->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "OnCallback");
    EXPECT_EQ(calls[0].args, (JavaArgs{std::int32_t{0}}));
    EXPECT_EQ(calls[1].args, (JavaArgs{std::int32_t{1}}));
    EXPECT_EQ(c.CallStatic<std::int32_t>("KXNetworkReachabilityNetworkStatus"), 1);
}

TEST_F(KXToolsetTest, DialogsAnswerAsAUserPressingTheFirstButton) {
    JavaClass c(KXToolset::SystemPopupClass);
    auto ok = NewProxy();
    auto first = NewProxy();
    auto second = NewProxy();
    c.CallStatic("ShowPopUp", "Saved", "All done", "OK", ok);
    c.CallStatic("ShowPopUpWithTwoButtons", "Quit?", "Really", "Yes", "No", first, second, true, true);
    EXPECT_TRUE(ok->calls().empty());  // nobody presses during the call
    engine->RunFrame();
    ASSERT_EQ(ok->calls().size(), 1u);
    EXPECT_EQ(ok->calls()[0].args, JavaArgs{});
    EXPECT_EQ(first->calls().size(), 1u);
    EXPECT_TRUE(second->calls().empty());
    EXPECT_TRUE(log->Contains(LogType::Log, "KXSystemPopupManager: \"Quit?\": pressed \"Yes\""));
    // A dialog is answered once; later frames must not press the button again.
    engine->RunFrames(3);
    EXPECT_EQ(ok->calls().size(), 1u);

    // Asked from another thread, the answer still comes from the stand-in's UI thread.
    OnOtherThread([&] {
        // A thread has to be attached before it makes Java calls, and it detaches before it ends.
        JavaVM::AttachCurrentThread();
        c.CallStatic("ShowPopUp", "Again", "", "OK", ok);
        JavaVM::DetachCurrentThread();
    });
    engine->RunFrame();
    ASSERT_EQ(ok->calls().size(), 2u);
    EXPECT_EQ(ok->calls()[1].thread, std::this_thread::get_id());

    // Two texts match no declared parameter list, so the call throws and shows no dialog.
    EXPECT_THROW(c.CallStatic("ShowPopUp", "only a title"), JavaException);
}

}  // namespace
