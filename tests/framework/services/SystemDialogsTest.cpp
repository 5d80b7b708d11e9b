/*
 * Exercises the start-up of two services: the dialogs service, which refuses to show a popup
 * before it is initialised, and the remote availability service, which fails the start-up when an
 * A/B record disables the application. Fakes take the place of the A/B service and, for the second
 * test, of the dialogs service. An Outcome collects the complete and error callbacks as strings,
 * so a test can compare the whole sequence of answers at once.
 */
#include "framework/Services.h"
#include "framework/services/RemoteAvailabilityAbTestData.h"
#include "framework/services/RemoteAvailabilityService.h"
#include "framework/services/SystemPopupService.h"
#include "host/Ioc/ServiceContainer.h"
#include "support/EngineTest.h"

using namespace Modules::General;
using ServicesInitialization::IInitializableService;
using ServicesInitialization::InitializationStatus;
namespace Trellis = Modules::Trellis;

namespace Fixture {
// An A/B service with one availability record.
class AvailabilityTests : public Abstraction::IAbTestService {
public:
    explicit AvailabilityTests(bool enabled) : record(std::make_shared<Abstraction::RemoteAvailabilityAbTestData>()) {
        record->SetIsApplicationEnabled(enabled);
    }
    Trellis::ServiceObject GetTestData(Trellis::Type type) override {
        // A query for another type gets an empty object, so the record is handed out only to a
        // caller that asks for exactly its type.
        if (type != Trellis::TypeOf<Abstraction::RemoteAvailabilityAbTestData>()) return {};
        return Trellis::ServiceObject::Of(record);
    }
    std::shared_ptr<Abstraction::RemoteAvailabilityAbTestData> record;
};
// Notes every dialog asked of it.
class RecordingPopups : public Abstraction::ISystemPopupService {
public:
    std::vector<std::string> shown;
    void ShowPopupWithoutButtons(const std::optional<std::string>& title,
                                 const std::optional<std::string>& message) override {
        // A missing title or message is written as the word null, which keeps it apart from an
        // empty string.
        shown.push_back(title.value_or("null") + ": " + message.value_or("null"));
    }
    void HidePopupWithoutButtons() override { shown.push_back("hidden"); }
    // Popups with buttons are noted by title only, in a wording distinct from the buttonless form,
    // so the wrong kind of dialog shows up in the comparison.
    void ShowPopUp(const std::string& title, const std::string&, const std::string&, engine::Action<>) override {
        shown.push_back(title + " with a button");
    }
    void ShowPopUpWithTwoButtons(const std::string& title, const std::string&, const std::string&, const std::string&,
                                 engine::Action<>, engine::Action<>, bool) override {
        shown.push_back(title + " with two buttons");
    }
};
// Sits in the fake's own namespace, where argument-dependent lookup on the tag can find it. The
// spec names the interface that the test registers the fake under.
inline auto DescribeType(Trellis::TypeTag<RecordingPopups>) {
    return Trellis::TypeSpec<RecordingPopups>("Fixture", "RecordingPopups")
        .Implements<Abstraction::ISystemPopupService>();
}
inline auto DescribeType(Trellis::TypeTag<AvailabilityTests>) {
    return Trellis::TypeSpec<AvailabilityTests>("Fixture", "AvailabilityTests")
        .Implements<Abstraction::IAbTestService>();
}
}  // namespace Fixture

namespace {

// Collects the answers of an initialisation in call order. The callbacks capture this, so the
// Outcome must stay alive and in place for as long as they can be called.
struct Outcome {
    std::vector<std::string> calls;
    engine::Action<> done() {
        return engine::Action<>([this] { calls.push_back("complete"); });
    }
    IInitializableService::ErrorCallback error() {
        return IInitializableService::ErrorCallback([this](IInitializableService* s, InitializationStatus st) {
            // The text also tells whether a service came with the error: a non-null one with
            // status Failed gives "error Failed", a null one "error none Failed".
            calls.push_back(std::string(s ? "error " : "error none ") + ToString(st));
        });
    }
};

class SystemDialogsTest : public testsupport::EngineTest {};

TEST_F(SystemDialogsTest, DialogsNeedTheServiceStartedFirst) {
    SystemPopupService popups;
    EXPECT_THROW(popups.ShowPopUp("t", "m", "ok", {}), engine::InvalidOperationException);
    Outcome outcome;
    Trellis::Ioc::ServiceContainer container;
    popups.InitilizeService(container, outcome.done(), outcome.error());
    // Completion is reported before InitilizeService returns, exactly once and with no error.
    EXPECT_EQ(outcome.calls, std::vector<std::string>{"complete"});
    popups.ShowPopUp("t", "m", "ok", {});
    popups.ShowPopUpWithTwoButtons("t", "m", "a", "b", {}, {}, true);
    popups.HidePopupWithoutButtons();
    popups.ShowPopupWithoutButtons(std::nullopt, std::string("m"));  // arguments reach the bridge unchanged
    // The whole list is compared, so the calls together may leave just this one warning; the
    // nullopt title is the only missing text among them.
    EXPECT_EQ(log->messages(engine::LogType::Warning), std::vector<std::string>{"Provided value is null"});
}

TEST_F(SystemDialogsTest, RemoteSwitchStopsTheStartUpOnlyWhenTheTestDisablesTheApplication) {
    // The rows cover a missing A/B service, an enabling record, and a disabling record with and
    // without a dialogs service. A missing A/B service counts as permission to run, and a missing
    // dialogs service does not hide the failure.
    struct Case {
        const char* name;
        std::shared_ptr<Fixture::AvailabilityTests> abTests;  // null: no A/B service
        bool withDialogs;
        std::vector<std::string> calls;
        std::vector<std::string> dialogs;  // what the dialogs service was asked to show
    };
    // The recording fake joins title and message with a colon, so this is one buttonless popup
    // titled Error.
    const std::vector<std::string> unavailable{"Error: Sorry, this game is unavailable in your country"};
    const Case cases[] = {
        {"no A/B service", nullptr, true, {"complete"}, {}},
        {"enabled", std::make_shared<Fixture::AvailabilityTests>(true), true, {"complete"}, {}},
        {"disabled, no dialogs", std::make_shared<Fixture::AvailabilityTests>(false), false, {"error Failed"}, {}},
        {"disabled, with dialogs",
         std::make_shared<Fixture::AvailabilityTests>(false),
         true,
         {"error Failed"},
         unavailable},
    };
    for (const Case& c : cases) {
        // The log checks below also expect messages to be absent, so each row needs a fixture set
        // up anew. An "allowed to run" line left by the enabled row would fail the disabled ones.
        TearDown();
        SetUp();
        Trellis::Ioc::ServiceContainer container;
        if (c.abTests) {
            // The ready-made instance is registered because it carries the enabled flag of the
            // row.
            Trellis::Ioc::ServiceDescriptorExtensions::AddSingletonService<Fixture::AvailabilityTests,
                                                                           Abstraction::IAbTestService>(container,
                                                                                                        c.abTests);
        }
        // Made for every row, even when it is not registered, so the last check can show that
        // nothing was asked of it.
        auto popups = std::make_shared<Fixture::RecordingPopups>();
        if (c.withDialogs) {
            // The dialogs fake goes into Services and the A/B fake into the container, so the
            // service gets its two dependencies by different routes.
            Services::CreateServiceSingleton<Abstraction::ISystemPopupService, Fixture::RecordingPopups>(popups);
        }
        RemoteAvailabilityService service;
        Outcome outcome;
        service.InitilizeService(container, outcome.done(), outcome.error());
        EXPECT_EQ(outcome.calls, c.calls) << c.name;
        // The first expected callback decides which log line must be there and which must not, so
        // each row needs at least one entry in calls.
        const bool disabled = c.calls[0] != "complete";
        EXPECT_EQ(log->Contains(engine::LogType::Error, "Application is not allowed to run"), disabled) << c.name;
        EXPECT_EQ(log->Contains(engine::LogType::Log, "Application is allowed to run"), !disabled) << c.name;
        EXPECT_EQ(popups->shown, c.dialogs) << c.name;
    }
}

}  // namespace
