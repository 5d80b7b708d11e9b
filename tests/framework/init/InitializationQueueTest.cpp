/*
 * Runs the initialization queue with fake services that write to a shared journal, then compares
 * the journal with the expected sequence of events. Services enter the queue by type through
 * AddService or by name through a configuration, and Apply starts them. A test sets how a fake
 * replies in the journal before Apply, since the queue moves on as the replies come in. The
 * journal is static, so the fixture empties it before each run.
 */
#include "SourcePaths.h"
#include "framework/Services.h"
#include "framework/datastate/DataStateService.h"
#include "framework/init/InitializationQueue.h"
#include "framework/init/QueueFixtures.h"
#include "framework/services/StatisticsManager.h"
#include "framework/services/SystemPopupService.h"
#include "platform/resources/ComponentRegistry.h"
#include "support/EngineTest.h"

using namespace Fixture;
using Modules::General::Services;
using Modules::General::InitializationQueue::InitializationQueue;
using Modules::General::InitializationQueue::InitializationQueueConfiguration;
using Modules::General::InitializationQueue::InitQueueServiceRegistry;

// A function-local static, so the fakes and the tests share one journal that is created on first
// use.
Journal& Fixture::journal() {
    static Journal j;
    return j;
}

namespace {

ENGINE_REGISTER_COMPONENT(QueueProbe);
// Registration makes a class findable by name for configurations. Adding by type does not depend
// on it: a test below queues Fake<3>, which is not registered here.
INIT_QUEUE_REGISTER_SERVICE(Fake<10>);
INIT_QUEUE_REGISTER_SERVICE(Fake<1>);
INIT_QUEUE_REGISTER_SERVICE(QueueProbe);

class InitializationQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal() = Journal{};
        // The configuration asset is looked up under this path; a test below points the path
        // elsewhere to make the asset missing.
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/framework/init/data");
        queue()
            .SetOnComplete(engine::Action<>([this] { journal().events.push_back("complete"); }))
            .SetOnError(InitializationQueue::ErrorCallback([](IInitializableService* s, InitializationStatus st) {
                // The service is null when the error concerns the queue as a whole, which the
                // journal records as "none".
                journal().events.push_back(std::string("error ") + (s ? "service " : "none ") + ToString(st));
            }));
        queue().OnServicePreInit.Add(
            [](const Trellis::ServiceObject& o) { journal().events.push_back("pre " + o.RuntimeType()->Name()); });
    }
    static InitializationQueue& queue() { return InitializationQueue::Instance(); }
    static std::vector<std::string>& events() { return journal().events; }
};

TEST_F(InitializationQueueTest, StartsInAscendingOrderEachAfterThePreviousCalledBack) {
    // Fake1 keeps its callback instead of calling it, which holds the queue at that point until
    // the test calls back.
    journal().replies["Fake1"] = Reply::Later;
    const int registrations = Services::Container().Count();
    // Added as 10, 1, 3 but started as 1, 3, 10: the order comes from the services, not from the
    // calls.
    queue().AddService<Fake<10>>().AddService<Fake<1>>().AddService<Fake<3>>().Apply();
    EXPECT_EQ(events(), (std::vector<std::string>{"pre Fake1", "start Fake1"}));
    EXPECT_EQ(Services::GetService<IFake<1>>(), nullptr);  // reachable only once completed

    ASSERT_EQ(journal().later.size(), 1u);
    // The rest of the queue runs inside this call, so the journal is complete when it returns.
    journal().later[0]();
    EXPECT_EQ(events(), (std::vector<std::string>{"pre Fake1", "start Fake1", "pre Fake3", "start Fake3", "pre Fake10",
                                                  "start Fake10", "complete"}));
    EXPECT_NE(Services::GetService<IFake<1>>(), nullptr);
    EXPECT_NE(Services::GetService<IFake<10>>(), nullptr);
    // The service bound to no interface started but was not registered.
    EXPECT_EQ(Services::Container().Count(), registrations + 2);
    EXPECT_EQ(Services::GetService<Fake<3>>(), nullptr);
    EXPECT_EQ(Services::GetService<IFake<3>>(), nullptr);
    // A late second call of a callback that has been used changes nothing.
    journal().later[0]();
    // The journal still ends with the one "complete", so the repeated callback started nothing.
    EXPECT_EQ(events().back(), "complete");
    EXPECT_EQ(std::count(events().begin(), events().end(), "complete"), 1);
}

TEST_F(InitializationQueueTest, OnlyWarningLetsTheQueueGoOn) {
    struct Case {
        Reply reply;
        std::vector<std::string> after;  // what follows "start Fake1"
        bool registered;
    };
    // A warning is reported, yet the service is registered and Fake10 follows. Failed and Throw
    // both stop the queue: Fake10 never starts and no "complete" is written. With Twice the
    // service calls back two times, and the second call must not start Fake10 again.
    const Case cases[] = {
        {Reply::Warning, {"error service Warning", "pre Fake10", "start Fake10", "complete"}, true},
        {Reply::Failed, {"error service Failed"}, false},
        {Reply::Throw, {"error service Failed"}, false},
        {Reply::Twice, {"pre Fake10", "start Fake10", "complete"}, true},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once for this test, so each case tears down first
        // and then builds a fresh fixture.
        TearDown();
        SetUp();
        journal().replies["Fake1"] = c.reply;
        queue().AddService<Fake<10>>().AddService<Fake<1>>().Apply();
        std::vector<std::string> expected{"pre Fake1", "start Fake1"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(events(), expected) << static_cast<int>(c.reply);
        EXPECT_EQ(Services::GetService<IFake<1>>() != nullptr, c.registered) << static_cast<int>(c.reply);
        // Failed and Throw give the same events; the log entry with the exception's text is what
        // tells them apart.
        EXPECT_EQ(log->Contains(engine::LogType::Error, "Service Fixture.Fake1 failed to start: boom"),
                  c.reply == Reply::Throw);
    }
}

TEST_F(InitializationQueueTest, ConfigurationNamesRegisteredClassesAndTemplates) {
    queue().Apply(InitializationQueueConfiguration::Instance());
    // The probe writes no "start" entry of its own, so its "pre" entry is the only sign of its
    // place ahead of Fake1.
    EXPECT_EQ(events(), (std::vector<std::string>{"pre QueueProbe", "pre Fake1", "start Fake1", "pre Fake10",
                                                  "start Fake10", "complete"}));
    // An unknown class name costs one logged error, and the remaining entries still run.
    EXPECT_EQ(
        log->messages(engine::LogType::Error),
        std::vector<std::string>{"Type Fixture.Missing doesn't exists. Check your Initialization Queue Configurator"});
    auto probe = std::dynamic_pointer_cast<QueueProbe>(Services::GetService<IFake<-1>>());
    ASSERT_NE(probe, nullptr);
    // The name shows that the service lives on a copy of its template and not on the template
    // itself.
    EXPECT_EQ(probe->gameObject()->name(), "ProbeService(Clone)");
    // The copy without the component is skipped but stays in the scene.
    EXPECT_NE(engine::GameObject::Find("NoService(Clone)"), nullptr);
}

TEST_F(InitializationQueueTest, NothingToStartEndsWithAnErrorTheCallerSees) {
    struct Case {
        const char* name;
        std::function<void()> apply;
    };
    // Three ways to end up with nothing to start: no entries, no configuration asset, and an entry
    // that yields no service because the probe is added without a template.
    const Case cases[] = {
        {"empty code-driven queue", [] { queue().Apply(); }},
        {"missing configuration asset",
         [this] {
             engine::Application::SetDataPath(dataDir());
             queue().Apply(InitializationQueueConfiguration::Instance());
         }},
        {"only unmakeable entries", [] { queue().AddService<QueueProbe>().Apply(); }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.apply();
        // The caller gets an error without a service, and no "complete", so an empty queue is not
        // mistaken for a finished one.
        EXPECT_EQ(events(), std::vector<std::string>{"error none Failed"}) << c.name;
        EXPECT_TRUE(log->Contains(engine::LogType::Error, InitializationQueue::EmptyQueueText)) << c.name;
    }
}

TEST_F(InitializationQueueTest, AClassWithoutTheAttributeIsRefusedAndNothingIsDeclared) {
    // Caught by hand because the message is checked too. The refusal comes from AddService itself,
    // before any Apply.
    try {
        queue().AddService<Plain>();
        FAIL() << "no error";
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Type Plain must implement by InitQueueServiceAttribute attribute!");
    }
    EXPECT_TRUE(queue().DeclaredServices().empty());
}

TEST_F(InitializationQueueTest, DataCanOnlyChooseAmongRegisteredClasses) {
    EXPECT_NE(InitQueueServiceRegistry::Find("Modules.General.DataStateService"), nullptr);
    EXPECT_NE(InitQueueServiceRegistry::Find("Modules.General.Scheduler"), nullptr);
    // A name must match in full and in case. Also refused are a class that exists but was never
    // registered, a short name without its prefix, and an empty name.
    for (const char* name : {"Fixture.Plain", "DataStateService", "modules.general.datastateservice", ""}) {
        EXPECT_EQ(InitQueueServiceRegistry::Find(name), nullptr) << name;
    }
    // Fake<1> is registered at the top of this file, so a second registration has to throw.
    EXPECT_THROW(InitQueueServiceRegistry::Register<Fake<1>>(), std::logic_error);
}

TEST_F(InitializationQueueTest, FrameworkServicesStartFromTheirRegisteredNames) {
    InitializationQueueConfiguration config;
    // Listed in the reverse of the expected start order, so a queue that simply followed the list
    // would fail.
    for (const char* name : {"Modules.General.RemoteAvailabilityService", "Modules.General.StatisticsManager",
                             "Modules.General.SystemPopupService", "Modules.General.DataStateService"}) {
        config.serviceBindings.push_back({name, {}, {}});
    }
    queue().Apply(config);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"pre DataStateService", "pre SystemPopupService", "pre StatisticsManager",
                                        "pre RemoteAvailabilityService", "complete"}));
    EXPECT_NE(Services::StatisticsManager(), nullptr);
    EXPECT_NE(Services::SystemPopupService(), nullptr);
    // The static accessor and the container must hand out the same object, or callers would work
    // on two separate states.
    EXPECT_EQ(Modules::General::DataStateService::Instance(),
              Services::GetService<Modules::General::IDataStateService>());
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "Application is allowed to run"));
}

TEST_F(InitializationQueueTest, ConfigurationBindingsAreEditedByType) {
    InitializationQueueConfiguration config;
    const Trellis::Type one = Trellis::TypeOf<Fake<1>>();
    config.AddBinding(one, {}, "");
    config.AddBinding(Trellis::TypeOf<Fake<10>>(), {}, "");
    // A second binding for the same type replaces the first: the count stays at 2 and the asset
    // changes from empty to "asset".
    config.AddBinding(one, engine::TemplateRef("ProbeService"), "asset");
    ASSERT_EQ(config.ServiceBindings().size(), 2u);
    ASSERT_NE(config.GetBinding(one), nullptr);
    EXPECT_EQ(config.GetBinding(one)->serviceClass, "Fixture.Fake1");
    EXPECT_EQ(config.GetBinding(one)->serviceAsset, "asset");
    config.RemoveBinding(one);
    EXPECT_EQ(config.GetBinding(one), nullptr);
    // A null type is ignored. Fake<10> is the one binding left after the removal, so the count
    // stays at 1.
    config.AddBinding(nullptr, {}, "");
    EXPECT_EQ(config.ServiceBindings().size(), 1u);
}

}  // namespace
