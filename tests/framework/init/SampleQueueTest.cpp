/*
 * Checks the sample queue from outside, mainly through the engine log: the sample services write a
 * line when made, registered and tested, so the order of the lines shows the order of the steps.
 * One test loads the ready-made host object, one fills and applies the queue by hand with a mock,
 * and one puts a failing service in front of the sample's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourcePaths.h"
#include "framework/Services.h"
#include "framework/init/InitializationQueue.h"
#include "framework/init/sample/ServiceA.h"
#include "framework/init/sample/ServiceAMock.h"
#include "framework/init/sample/ServiceB.h"
#include "framework/init/sample/ServiceC.h"
#include "framework/init/sample/TestInitializationQueue.h"
#include "platform/core/Application.h"
#include "platform/resources/Template.h"
#include "support/EngineTest.h"

namespace SampleFixture {

class IFailing {
public:
    virtual ~IFailing() = default;
};
// Fails first (order -5).
class Failing : public IFailing, public Modules::General::ServicesInitialization::IInitializableService {
public:
    // Reports within the call and never runs the completion, so the queue gets exactly one answer.
    void InitilizeService(Modules::Trellis::Ioc::IServiceContainer&, engine::Action<>, ErrorCallback error) override {
        error(this, Modules::General::ServicesInitialization::InitializationStatus::Failed);
    }
};
inline auto DescribeType(Modules::Trellis::TypeTag<IFailing>) {
    return Modules::Trellis::TypeSpec<IFailing>("SampleFixture", "IFailing");
}
inline auto DescribeType(Modules::Trellis::TypeTag<Failing>) {
    return Modules::Trellis::TypeSpec<Failing>("SampleFixture", "Failing").Implements<IFailing>();
}
inline Modules::General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Modules::Trellis::TypeTag<Failing>) {
    // Sorts before the sample's lowest order, -1, so this service starts first whatever else is
    // added after it.
    return {-5, Modules::Trellis::TypeOf<IFailing>(), {}};
}

}  // namespace SampleFixture

namespace {

namespace Sample = Modules::General::InitializationQueue::Sample;
using Modules::General::Services;
using Modules::General::InitializationQueue::InitializationQueue;

class SampleQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be set before a test asks for the "SampleQueue" template by name.
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/framework/init/data");
    }
    std::vector<std::string> Logged() const { return log->messages(engine::LogType::Log); }
};

TEST_F(SampleQueueTest, TheSampleStartsItsServicesByOrderAndTestsThemWhenDone) {
    engine::GameObject* host = engine::Instantiate("SampleQueue");
    ASSERT_NE(host, nullptr);
    // Made in declaration order, started by order: C (-1), B (1), A (10).
    EXPECT_EQ(Logged(), (std::vector<std::string>{"ServiceA", "ServiceB", "ServiceC::registered", "ServiceB:: register",
                                                  "ServiceA:: register", "ServiceA::Test", "ServiceB::Test",
                                                  "SampleServiceC(Clone)"}));
    EXPECT_TRUE(log->messages(engine::LogType::Error).empty());
    auto c = Services::GetService<Sample::IServiceC>();
    ASSERT_NE(c, nullptr);
    // ServiceC belongs to a scene object, so having it from the container is not enough: the
    // object it names must be in the scene too.
    EXPECT_NE(engine::GameObject::Find(c->ObjectName()), nullptr);
}

TEST_F(SampleQueueTest, TheMockTakesTheServicesPlace) {
    // No host component takes part, so Apply has to be called here. The single log line also shows
    // that ServiceA, which logs when it is made, was not constructed.
    InitializationQueue::Instance().AddService<Sample::ServiceAMock>().Apply();
    auto a = Services::GetService<Sample::IServiceA>();
    ASSERT_NE(a, nullptr);
    a->Test();
    EXPECT_EQ(Logged(), std::vector<std::string>{"ServiceAMock::Test"});
}

TEST_F(SampleQueueTest, AFailedQueueLogsItsError) {
    // Goes into the shared queue before the host component exists, because adding
    // TestInitializationQueue is what makes and starts the services.
    InitializationQueue::Instance().AddService<SampleFixture::Failing>();
    auto* host = engine::GameObject::Create("Sample");
    host->AddComponent<Sample::TestInitializationQueue>();
    EXPECT_EQ(log->messages(engine::LogType::Error),
              std::vector<std::string>{Sample::TestInitializationQueue::FailedText});
    // Nothing after the failure started or was tested.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"ServiceA", "ServiceB"}));
    // ServiceA was constructed, as its log line shows, but a queue that failed does not hand it
    // out.
    EXPECT_EQ(Services::GetService<Sample::IServiceA>(), nullptr);
}

}  // namespace
