/*
 * Checks a typed store that keeps its values in a tree in memory and mirrors them in PlayerPrefs.
 * Set writes to both unless told otherwise. Get asks the tree first, then the stored settings,
 * then falls back to the default, and puts what it found into the tree, so a later change to the
 * stored setting goes unseen. The last tests settle which object is the shared instance, both when
 * it is made on demand and when a service is started with a container.
 */
#include "framework/Services.h"
#include "framework/datastate/DataStateService.h"
#include "host/Ioc/ServiceContainer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

using namespace Modules::General;
using engine::PlayerPrefs;

namespace {

// Stands for a user type, which is stored as JSON text. The order of the calls in Fields gives the
// order of the JSON members, and the comparison is needed by EXPECT_EQ.
struct Record {
    int level = 0;
    std::string name;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("name", name);
    }
    friend bool operator==(const Record&, const Record&) = default;
};

class DataStateServiceTest : public testsupport::EngineTest {
protected:
    DataStateService service;
};

TEST_F(DataStateServiceTest, SetMirrorsValuesInTheStoredSettingsForms) {
    const engine::DateTime when = engine::DateTime::FromBinary(638000000000000000LL);
    service.Set<int>("i", 5);
    service.Set<float>("f", 1.5f);
    service.Set<std::string>("s", "text");
    service.Set<bool>("b", true);
    service.Set<engine::DateTime>("d", when);
    service.Set<double>("x", 0.25);
    service.Set<Record>("r", Record{3, "bear"});
    // The last argument keeps the value out of PlayerPrefs; it lives in the tree alone.
    service.Set<int>("memory.only", 1, false);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    // Stored as decimal text, since a value of this size is far beyond a 32-bit int.
    EXPECT_EQ(PlayerPrefs::GetString("d"), std::to_string(when.ToBinary()));
    EXPECT_EQ(PlayerPrefs::GetString("x"), "0.25");
    EXPECT_EQ(PlayerPrefs::GetString("r"), R"({"level":3,"name":"bear"})");
    EXPECT_FALSE(PlayerPrefs::HasKey("memory.only"));
}

TEST_F(DataStateServiceTest, GetLoadsAMissingPathFromTheStoredSettingsAndTellsItsListeners) {
    PlayerPrefs::SetInt("coins", 40);
    PlayerPrefs::SetString("r", R"({"level":2,"name":"penguin"})");
    std::vector<std::string> calls;
    // Registered before the Get, because loading counts as a change. The old value reported is the
    // int 0, not the default 7 passed to Get.
    service.AddListener(
        "coins", DataState::Callback([&](const std::any& o, const std::any& n) {
            calls.push_back(std::to_string(std::any_cast<int>(o)) + "->" + std::to_string(std::any_cast<int>(n)));
        }));
    EXPECT_EQ(service.Get<int>("coins", 7), 40);
    EXPECT_EQ(calls, std::vector<std::string>{"0->40"});
    PlayerPrefs::SetInt("coins", 99);  // the tree now answers
    EXPECT_EQ(service.Get<int>("coins", 7), 40);
    EXPECT_EQ(service.Get<Record>("r"), (Record{2, "penguin"}));
    // Missing everywhere: the default, which enters the tree.
    EXPECT_EQ(service.Get<std::string>("none", "fallback"), "fallback");
    std::string kept;
    EXPECT_TRUE(service.TryGet("none", kept));
    EXPECT_EQ(kept, "fallback");
}

TEST_F(DataStateServiceTest, BoolReadsTrueOnlyForExactlyOne) {
    struct Case {
        const char* name;
        int stored;  // -1: no entry
        bool defaultValue;
        bool expected;
    };
    // The default counts only where no entry exists: a stored 2 with default true still reads
    // false. Each row has its own name, as the first Get leaves its value in the tree, which would
    // answer for a later row.
    for (const Case c : {Case{"none-default-true", -1, true, true}, Case{"none-default-false", -1, false, false},
                         Case{"one", 1, false, true}, Case{"two", 2, true, false}, Case{"zero", 0, true, false}}) {
        if (c.stored >= 0) PlayerPrefs::SetInt(c.name, c.stored);
        EXPECT_EQ(service.Get<bool>(c.name, c.defaultValue), c.expected) << c.name;
    }
}

TEST_F(DataStateServiceTest, BadStoredValuesFailTheRead) {
    PlayerPrefs::SetString("d", "yesterday");
    PlayerPrefs::SetString("r", "{not json");
    // Text that is there but cannot be read throws; falling back to the default would hide a
    // damaged setting.
    EXPECT_THROW(service.Get<engine::DateTime>("d"), engine::FormatException);
    EXPECT_THROW(service.Get<Record>("r"), engine::FormatException);
    PlayerPrefs::SetString("e", "");
    EXPECT_EQ(service.Get<Record>("e", Record{1, "x"}), (Record{1, "x"}));
}

TEST_F(DataStateServiceTest, RemoveDeletesTheStoredSettingAndThePath) {
    service.Set<int>("a", 1);
    service.Set<int>("a.x", 2);
    service.Remove("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("a.x"));  // the stored entry of the subtree stays
    int value = 0;
    // The stored "a.x" is still there, yet TryGet misses: it looks in the tree and does not load
    // from the settings as Get does.
    EXPECT_FALSE(service.TryGet("a.x", value));
}

TEST_F(DataStateServiceTest, InstanceIsMadeOnceAndRegistered) {
    auto first = DataStateService::Instance();
    EXPECT_EQ(DataStateService::Instance(), first);
    // Registered under the interface, so code that asks Services gets the same object as code that
    // calls Instance.
    EXPECT_EQ(Services::GetService<IDataStateService>(), first);
}

TEST_F(DataStateServiceTest, AStartedServiceBecomesTheInstanceUnlessTheContainerHasOne) {
    for (bool containerHasOne : {false, true}) {
        // Done by hand so that the second round does not begin with the shared instance left by
        // the first. The framework's own SetUp and TearDown around the loop stay paired.
        TearDown();
        SetUp();
        Modules::Trellis::Ioc::ServiceContainer container;
        auto other = std::make_shared<DataStateService>();
        if (containerHasOne) {
            Modules::Trellis::Ioc::ServiceDescriptorExtensions::AddSingletonService<DataStateService,
                                                                                    IDataStateService>(container,
                                                                                                       other);
        }
        auto started = std::make_shared<DataStateService>();
        bool completed = false;
        started->InitilizeService(container, engine::Action<>([&] { completed = true; }), {});
        // Checked straight after the call: the completion callback has run before InitilizeService
        // returns.
        EXPECT_TRUE(completed);
        // Without a registered service the started one becomes the instance; with one it does not,
        // although it still reports completion.
        EXPECT_EQ(DataStateService::Instance() == started, !containerHasOne) << containerHasOne;
    }
}

}  // namespace
