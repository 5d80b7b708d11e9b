/*
 * Exercises the storage service from its scope folders up to whole hosts that are launched, paused
 * and quit. A factory makes data sources, a hub keeps them by identifier, and the service saves
 * the hub's sources when the application pauses. The fixture puts the storage plug-in on a builder
 * and shares the plug-in's config, so a test can add handlers or sources before RunHost and still
 * reach the same hub afterwards. The active host is global state: a test that starts a second host
 * first quits the one before it. Files are checked on disk or through a second source, since the
 * model in memory would show its values whether or not they were saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/AppHost/AppHost.h"
#include "host/AppHost/AppHostBuilderExtension.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "host/Serialization/BsonStreamSerializer.h"
#include "host/Storage/DataModelSingleton.h"
#include "host/Storage/DataSourceFactory.h"
#include "host/Storage/DataSourceHub.h"
#include "host/Storage/IDataSourceFactory.h"
#include "host/Storage/StorageServiceAndroid.h"
#include "host/Storage/StorageServiceBase.h"
#include "host/Storage/StorageServiceGeneric.h"
#include "host/Storage/StorageServicePlugin.h"
#include "platform/android/JavaRegistry.h"
#include "platform/core/Application.h"
#include "platform/tasks/AggregateException.h"
#include "support/EngineTest.h"
#include "tests/host/Storage/StorageFixtures.h"

using namespace Modules::Trellis;
using namespace Modules::Trellis::Storage;
using Fixture::Other;
using Fixture::Progress;
namespace fs = std::filesystem;

namespace Fixture {

// The default volume of 5 marks a model that took nothing from a file, so the singleton tests
// store other values to prove a read. The class name gives both the hub identifier "Settings" and
// the file Settings.dat.
class Settings : public DataModelSingleton<Settings> {
public:
    int volume = 5;
    template <class V>
    void Fields(V& v) {
        v("volume", volume);
    }
};

// A source that only counts, or fails.
class CountingSource : public IDataSource {
public:
    CountingSource(std::string id, bool fails) : id_(std::move(id)), fails_(fails) {}
    const std::string& Identifier() const override { return id_; }
    std::shared_ptr<DataModel> DataModelObject() const override { return nullptr; }
    // There is no model behind this source, so void stands for its type and DataModelObject gives
    // null.
    const std::type_info& DataModelType() const override { return typeid(void); }
    bool IsLoaded() const override { return false; }
    bool IsExists() const override { return false; }
    void Load() override {}
    bool Save() override { return Count("save"); }
    void Delete() override { Count("delete"); }
    void Close(bool) override { Count("close"); }
    int calls = 0;

private:
    bool Count(const std::string& what) {
        // Counted before the throw, so a failing call is counted as well.
        ++calls;
        if (fails_) throw engine::IOException(what + " failed in " + id_);
        return true;
    }
    std::string id_;
    bool fails_;
};

// Sets the model's coins when the application pauses.
class CoinsOnPause final : public IAppLifecycleHandler {
public:
    // Takes the caller's shared_ptr by reference, not a copy: the handler is registered before the
    // host runs, while the model comes from a source loaded later. The caller's variable must
    // outlive the handler.
    CoinsOnPause(std::shared_ptr<Progress>& model, int coins) : model(model), coins(coins) {}
    void OnAppLaunch() override {}
    void OnAppResume() override {}
    void OnAppPause() override {
        // Null until the test has assigned its loaded model.
        if (model) model->coins = coins;
    }
    void OnAppQuit() override {}

private:
    std::shared_ptr<Progress>& model;
    int coins;
};

}  // namespace Fixture

namespace {

class StorageServiceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base sets up the engine first; the plug-in goes on before the test body because a
        // host is built from what its builder holds at that time.
        EngineTest::SetUp();
        StorageServicePluginExtension::AddStorageService(builder);
        // The same config object the plug-in hands to the service, so sources added here before
        // the run end up in the service's hub.
        config = builder.GetPlugin<StorageServicePlugin>()->Config();
    }
    // A desktop host with the storage plug-in, launched.
    std::shared_ptr<CommonAppHost> RunHost() { return host = Fixture::RunHost(builder); }
    // Builds the path from the engine's folder instead of asking the service, so a wrong scope
    // location can't hide itself in the file checks.
    std::string RoamingFile(const char* name) const {
        return (fs::path(engine::Application::persistentDataPath()) / "Roaming" / name).string();
    }

    CommonAppHostBuilder builder;
    std::shared_ptr<StorageServiceConfig> config;
    // Null until RunHost. It keeps the host object alive after QuitHost, so what a test sees then
    // comes from the quit and not from the object's destruction.
    std::shared_ptr<CommonAppHost> host;
};

TEST_F(StorageServiceTest, ScopeLocationsAreSubfoldersOfOneRootAndTheCacheRootItself) {
    StorageServiceGeneric generic;
    const std::string root = engine::Application::persistentDataPath();
    EXPECT_EQ(generic.GetScopeLocation(StorageScope::Roaming), (fs::path(root) / "Roaming").string());
    EXPECT_EQ(generic.GetScopeLocation(StorageScope::Local), (fs::path(root) / "Local").string());
    EXPECT_EQ(generic.GetScopeLocation(StorageScope::Cache), engine::Application::temporaryCachePath());
    // EXPECT_THROW would check just the type; catching by hand lets the text be compared, and
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        generic.GetScopeLocation(StorageScope::Undefined);
        ADD_FAILURE();
    } catch (const engine::NotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Unable to determine a root path for storage scope '$Undefined'");
    }

    // The Android service asks its class once for each path.
    int asked = 0;
    engine::android::JavaClassDefinition fake(StorageServiceAndroid::JavaClassName);
    fake.Static("getInternalStoragePath", {},
                [&](const engine::android::JavaArgs&) {
                    ++asked;
                    return engine::android::JavaValue{std::string("/data/app")};
                })
        .Static("getCacheStoragePath", {}, [&](const engine::android::JavaArgs&) {
            ++asked;
            return engine::android::JavaValue{std::string("/data/cache")};
        });
    // The fake must be in the registry before the service asks for its paths; it is found under
    // JavaClassName.
    engine::android::JavaRegistry::Install(std::move(fake));
    StorageServiceAndroid android;
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Roaming), "/data/app/Roaming");
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Local), "/data/app/Local");
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Cache), "/data/cache");
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Cache), "/data/cache");
    // Four lookups but two Java calls: Roaming and Local share the internal storage path, and the
    // second Cache lookup reuses the first answer.
    EXPECT_EQ(asked, 2);
}

TEST_F(StorageServiceTest, VisitingAllSourcesCollectsErrorsAndGoesOn) {
    DataSourceHub hub;
    auto a = std::make_shared<Fixture::CountingSource>("a", false);
    auto b = std::make_shared<Fixture::CountingSource>("b", true);
    auto c = std::make_shared<Fixture::CountingSource>("c", false);
    // The failing source sits in the middle, so that a call reaching c proves the hub went on
    // after b threw.
    hub.Add(a), hub.Add(b), hub.Add(c);
    // Identifiers are unique in a hub: a different object with the name "b" is refused, and the
    // failing b stays in place.
    EXPECT_THROW(hub.Add(std::make_shared<Fixture::CountingSource>("b", false)), engine::ArgumentException);
    try {
        hub.SaveAll();
        ADD_FAILURE();
    } catch (const engine::AggregateException& e) {
        EXPECT_EQ(e.Message(), "One or more exceptions occurred in method 'SaveAll'.");
        // One inner exception for the one source that threw; a and c add none.
        EXPECT_EQ(e.InnerExceptions().size(), 1u);
    }
    EXPECT_EQ(c->calls, 1);
    EXPECT_THROW(hub.CloseAll(), engine::AggregateException);
    EXPECT_THROW(hub.DeleteAll(), engine::AggregateException);
    // One call each from SaveAll, CloseAll and DeleteAll makes 3. CloseAll leaves the sources in
    // the hub, or DeleteAll would not have reached c.
    EXPECT_EQ(c->calls, 3);

    // Identity, not identifier, decides for a source object.
    auto twin = std::make_shared<Fixture::CountingSource>("a", false);
    EXPECT_TRUE(hub.Contains("a"));
    EXPECT_FALSE(hub.Contains(twin));
    EXPECT_FALSE(hub.Remove(twin));
    // Still a, b and c: neither the refused b nor the twin of a changed the count.
    EXPECT_EQ(hub.Count(), 3);
    EXPECT_TRUE(hub.Remove(a));
    // Two ways to look up an absent identifier: GetDataSource gives null, At throws.
    EXPECT_EQ(hub.GetDataSource("a"), nullptr);
    EXPECT_THROW(hub.At("a"), engine::KeyNotFoundException);
}

TEST_F(StorageServiceTest, FactoryMakesRoamingFileSourcesNamedAfterTheModel) {
    RunHost();
    DataSourceFactory factory;
    auto source = DataSourceFactoryExtensions::CreateDefaultDataSource<Progress>(factory);
    // The factory returns an interface, so the cast is what shows which kind of source it chose
    // and opens up the file settings checked below.
    auto file = std::dynamic_pointer_cast<FileSystemDataSource<Progress>>(source);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Identifier(), "Progress");
    EXPECT_EQ(file->Path(), "Progress.dat");
    EXPECT_EQ(file->Scope(), StorageScope::Roaming);
    EXPECT_EQ(file->BackupMode(), DataSourceBackupMode::KeepPreviousCopy);
    EXPECT_EQ(file->GetPath(DataSourceFileKind::Actual), RoamingFile("Progress.dat"));
    // No file exists yet, so Load supplies a default model, and Save then has something to write.
    source->Load();
    EXPECT_TRUE(source->Save());
    EXPECT_TRUE(fs::exists(file->GetPath(DataSourceFileKind::Actual)));

    auto keyed = std::dynamic_pointer_cast<KeyValueDataSource<Progress>>(
        DataSourceFactoryExtensions::CreateDefaultKeyValueDataSource<Progress>(factory, "p"));
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->Key(), "p");

    DataSourceHub hub;
    hub.Add(source);
    // With no name given, the lookup goes by the model type, here "Progress".
    EXPECT_EQ(DataSourceHubExtensions::GetDataSource<Progress>(hub), source);
    // An unknown identifier gives null, but one that is found with another model type throws, as
    // the next call shows: "Progress" holds a Progress, not an Other.
    EXPECT_EQ(DataSourceHubExtensions::GetDataSource<Other>(hub, "Missing"), nullptr);
    try {
        DataSourceHubExtensions::GetDataSource<Other>(hub, "Progress");
        ADD_FAILURE();
    } catch (const engine::InvalidCastException& e) {
        EXPECT_STREQ(e.what(),
                     "Unable to reinterpret a data source of type "
                     "Modules.Trellis.Storage.FileSystemDataSource<Fixture.Progress> as data source of type "
                     "Fixture.Other");
    }
}

TEST_F(StorageServiceTest, PauseSavesEverySourceOfTheConfigsHubAndQuitAfterItSavesNothingMore) {
    // Added before the run: the service takes the config's hub over.
    auto source = config->DataSourceFactory()->CreateDefaultDataSource<Progress>();
    config->DataSources()->Add(source);
    RunHost();
    auto service = host->StorageService();
    // Compared as pointers: the service uses the config's own hub and factory, not copies, which
    // is why the source added before the run is saved at all.
    EXPECT_EQ(service->DataSources(), config->DataSources());
    EXPECT_EQ(service->DataSourceFactory(), config->DataSourceFactory());
    source->Load();
    source->DataModel()->coins = 41;
    // Frames alone write nothing, so the file that appears later must come from the pause.
    engine->RunFrames(2);
    EXPECT_FALSE(fs::exists(RoamingFile("Progress.dat")));
    engine->SendApplicationPause(true);
    // OnBeforeSave runs once per save of this model, so the counter tells how many saves the host
    // made.
    EXPECT_EQ(source->DataModel()->beforeSave, 1);
    // A second source has to read the file, whereas the first would show 41 from memory even if
    // nothing had been written.
    auto again = config->DataSourceFactory()->CreateDefaultDataSource<Progress>();
    again->Load();
    EXPECT_EQ(again->DataModel()->coins, 41);

    // Gives the quit an unsaved change to find. The counter staying at 1 shows that no save was
    // even tried after the pause.
    source->DataModel()->coins = 42;
    Fixture::QuitHost(*host);
    EXPECT_EQ(AppHost::Instance(), nullptr);
    EXPECT_EQ(source->DataModel()->beforeSave, 1);
}

TEST_F(StorageServiceTest, PauseSavesAfterTheApplicationsHandlersAndBeforeTheInternalOnes) {
    std::shared_ptr<Progress> model;
    // Both handlers hold a reference to the still empty model pointer and do nothing until it is
    // set below. This one goes into the application's layer, the next into Internal.
    builder.AddAppLifecycleHandler(std::make_shared<Fixture::CoinsOnPause>(model, 7));
    AppLifecycleDispatcherExtensions::Add(*builder.AppLifecycleDispatcher(),
                                          std::make_shared<Fixture::CoinsOnPause>(model, 8), AppHostLayer::Internal);
    RunHost();
    auto source = host->StorageService()->DataSourceFactory()->CreateDefaultDataSource<Progress>();
    host->StorageService()->DataSources()->Add(source);
    source->Load();
    // From here both handlers act on the very model the source will save.
    model = source->DataModel();
    engine->SendApplicationPause(true);
    // The pause runs in three steps: the first handler sets 7, the service saves, the Internal
    // handler sets 8. Memory therefore ends with 8 and the file with 7; any other order would
    // change one of the two numbers.
    EXPECT_EQ(model->coins, 8);
    auto stored = std::dynamic_pointer_cast<FileSystemDataSource<Progress>>(source);
    ASSERT_NE(stored, nullptr);
    // Peek reads the file into a model of its own, so it shows what was stored and not the 8 in
    // memory.
    EXPECT_EQ(stored->Peek(DataSourceFileKind::Actual)->coins, 7);
}

TEST_F(StorageServiceTest, SingletonLoadsThroughTheHubAndReadsAgainAfterClose) {
    // Without a running host there is no hub to load through, so Instance throws instead of giving
    // a default model.
    EXPECT_THROW(Fixture::Settings::Instance(), engine::InvalidOperationException);
    RunHost();
    auto settings = Fixture::Settings::Instance();
    EXPECT_EQ(Fixture::Settings::Instance(), settings);
    // The first Instance call put the source into the hub; later calls return the same model until
    // it is closed.
    EXPECT_TRUE(config->DataSources()->Contains("Settings"));
    settings->volume = 9;
    // Close saves the model and then takes its source out of the hub, so the next Instance call
    // has to read the file.
    settings->Close();
    EXPECT_FALSE(config->DataSources()->Contains("Settings"));
    EXPECT_TRUE(fs::exists(RoamingFile("Settings.dat")));
    auto fresh = Fixture::Settings::Instance();
    EXPECT_NE(fresh, settings);
    // 9 comes from the file; a default model would have 5.
    EXPECT_EQ(fresh->volume, 9);

    // Closed after its host has gone, the model still saves through its own
    // source; the next host's hub gives a new one.
    fresh->volume = 3;
    Fixture::QuitHost(*host);
    fresh->Close();
    // A builder of its own brings a new config with an empty hub, so the 3 read below can come
    // only from the file that Close wrote.
    CommonAppHostBuilder next;
    StorageServicePluginExtension::AddStorageService(next);
    auto nextHost = Fixture::RunHost(next);
    auto reread = Fixture::Settings::Instance();
    EXPECT_EQ(reread->volume, 3);
    EXPECT_TRUE(nextHost->StorageService()->DataSources()->Contains("Settings"));
}

TEST_F(StorageServiceTest, SingletonKeepsAModelWhoseSaveFailedAndNeverSavesOverAnUnreadableFile) {
    RunHost();
    auto settings = Fixture::Settings::Instance();
    settings->volume = 5;
    // Makes sure saving works before the folder gets in the way, so the failure below is due to
    // the folder alone.
    ASSERT_TRUE(settings->Save());
    // The temp file's place taken by a folder: the next save fails.
    fs::create_directories(RoamingFile("Settings_tmp.dat"));
    settings->volume = 6;
    // Close doesn't throw when its save fails: it logs the file error and its own, and keeps the
    // model so that the change to 6 isn't lost.
    settings->Close();
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Failed to save file '" + RoamingFile("Settings_tmp.dat")));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Failed to save data source 'Settings' on close"));
    (void)log->entries();
    // ExpectLoggedErrors further down goes through the whole log, so these expected errors must be
    // gone by then.
    log->Clear();
    EXPECT_TRUE(config->DataSources()->Contains("Settings"));
    EXPECT_EQ(Fixture::Settings::Instance(), settings);
    fs::remove(RoamingFile("Settings_tmp.dat"));
    // With the folder removed the same Close succeeds: 6 reaches the file and the source leaves
    // the hub.
    settings->Close();
    EXPECT_FALSE(config->DataSources()->Contains("Settings"));

    // A stored file that cannot be read gives a stand-in that saves nothing.
    auto faulty = std::make_shared<Fixture::FaultyStorage>(fs::path(RoamingFile("x")).parent_path().string());
    faulty->unreadable = "Settings.dat";
    // Its identifier is "Settings", so Instance finds this source in the hub and loads through the
    // faulty storage instead of making a source of its own.
    config->DataSources()->Add(std::make_shared<FileSystemDataSource<Fixture::Settings>>(
        "Settings.dat", faulty, std::make_shared<Serialization::BsonStreamSerializer>()));
    auto standIn = Fixture::Settings::Instance();
    EXPECT_EQ(standIn->volume, 5);  // the default
    standIn->volume = 1;
    // Save gives false and writes nothing, because the file still holds the 6 that couldn't be
    // read; writing 1 would destroy it.
    EXPECT_FALSE(standIn->Save());
    Fixture::ExpectLoggedErrors(
        *log, {{"Failed to load file '" + RoamingFile("Settings.dat") + "'. See below for details.", "unreadable"}});
    // Closed, it lets the next Instance read again.
    faulty->unreadable.clear();
    standIn->Close();
    EXPECT_NE(Fixture::Settings::Instance(), standIn);
    EXPECT_EQ(Fixture::Settings::Instance()->volume, 6);
}

TEST_F(StorageServiceTest, PluginRegistersTheExclusiveServiceAndHandsItTheConfig) {
    auto plugin = builder.GetPlugin<StorageServicePlugin>();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->Layer(), AppHostLayer::PostInternal);
    // The service is exclusive, so a second plug-in for it is refused as soon as it is added,
    // before any host is built.
    EXPECT_THROW(StorageServicePluginExtension::AddStorageService(builder), engine::InvalidOperationException);
    RunHost();

    auto container = builder.ServiceContainer();
    auto service = host->StorageService();
    // The host property and the container lead to one shared object, not to a new service per
    // request.
    EXPECT_EQ(service, Ioc::ServiceProviderExtension::GetRequiredService<IStorageService>(*container));
    EXPECT_EQ(host->StorageService(), service);
    EXPECT_NE(std::dynamic_pointer_cast<StorageServiceAndroid>(service), nullptr);
    EXPECT_EQ(service->DataSources(), plugin->Config()->DataSources());
    // The run has already configured the plug-in, and a second time is refused.
    EXPECT_THROW(plugin->ConfigureAsync(*host), engine::InvalidOperationException);

    AppLifecycleHandlerDescriptorPtr descriptor;
    // The service is registered as a lifecycle handler too, and its descriptor is looked up by the
    // object itself.
    ASSERT_TRUE(builder.AppLifecycleDispatcher()->TryGetDescriptor(
        std::dynamic_pointer_cast<StorageServiceBase>(service), descriptor));
    // This layer is what makes a pause reach the service after the application's handlers and
    // before the Internal ones, so changes an application makes on pause are still saved.
    EXPECT_EQ(descriptor->Layer(), AppHostLayer::PostInternal);
    EXPECT_EQ(descriptor->Order(), -1000);

    EXPECT_EQ(ActiveStorageService::Get(), service);
    EXPECT_EQ(ActiveStorageService::TryGet(), service);
    // On the desktop the Android service finds the engine's folders.
    EXPECT_EQ(service->GetScopeLocation(StorageScope::Local),
              (fs::path(engine::Application::persistentDataPath()) / "Local").string());
}

TEST_F(StorageServiceTest, TheActiveServiceIsTheActiveHostsOwn) {
    EXPECT_EQ(ActiveStorageService::TryGet(), nullptr);
    try {
        ActiveStorageService::Get();
        ADD_FAILURE();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No application host with a storage service is running.");
    }

    // A host without the plug-in has no service to give.
    CommonAppHostBuilder bare;
    // This host is active but has no storage service. TryGet gives null just as it does without a
    // host, while Get names the service type it could not find, so the two causes can be told
    // apart by message.
    auto plain = Fixture::RunHost(bare);
    EXPECT_EQ(ActiveStorageService::TryGet(), nullptr);
    try {
        ActiveStorageService::Get();
        ADD_FAILURE();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "There is no service of type 'Modules.Trellis.Storage.IStorageService'.");
    }
    EXPECT_THROW(plain->StorageService(), engine::InvalidOperationException);
    // The plain host has to go before the next one can be the active host.
    Fixture::QuitHost(*plain);

    RunHost();
    EXPECT_EQ(ActiveStorageService::Get(), host->StorageService());
    Fixture::QuitHost(*host);
    // The fixture still holds the host object, so null here means that a host which has quit no
    // longer counts as active.
    EXPECT_EQ(ActiveStorageService::TryGet(), nullptr);
}

TEST_F(StorageServiceTest, ADefaultHostSavesOnPauseAndTheNextHostOverTheFolderReadsItBack) {
    // Starts a default host and waits for it. Unlike Fixture::RunHost, which expects the run to be
    // complete on return, it lets the engine run frames until the launch is done or the limit is
    // reached.
    auto launch = [&] {
        auto defaults = AppHost::CreateDefault();
        auto run = AppHostBuilderExtension::BuildAndRunAsync(*defaults);
        EXPECT_TRUE(engine->RunUntil([&] { return run.IsCompleted(); }, 5));
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        auto active = std::dynamic_pointer_cast<CommonAppHost>(AppHost::Instance());
        // Reports a failure but still returns, so callers assert on null before using the host.
        EXPECT_TRUE(active && active->IsLaunched());
        return active;
    };
    {
        // The enclosing block drops the test's references to the first host, its storage and its
        // source before the second launch, leaving the folder as the one way for data to get
        // across.
        auto first = launch();
        ASSERT_NE(first, nullptr);
        auto storage = first->StorageService();
        auto source = storage->DataSourceFactory()->CreateDefaultDataSource<Progress>();
        storage->DataSources()->Add(source);
        source->Load();
        source->DataModel()->coins = 41;
        source->DataModel()->levels = {1, 3};
        engine->RunFrames(3);
        EXPECT_FALSE(fs::exists(RoamingFile("Progress.dat")));
        engine->SendApplicationPause(true);
        EXPECT_TRUE(fs::exists(RoamingFile("Progress.dat")));
        source->DataModel()->coins = 99;  // after the pause: quit saves nothing
        // Destroy, unlike the DestroyImmediate in QuitHost, is carried out with the frame, so the
        // host is gone only after the RunFrame below.
        engine::Object::Destroy(engine::GameObject::Find("TrellisAppHost"));
        engine->RunFrame();
        EXPECT_EQ(AppHost::Instance(), nullptr);
    }
    auto second = launch();
    ASSERT_NE(second, nullptr);
    auto storage = second->StorageService();
    // The folder keeps models, not the list of sources: a new host starts with an empty hub and
    // the source has to be made again.
    EXPECT_EQ(storage->DataSources()->Count(), 0);
    auto source = storage->DataSourceFactory()->CreateDefaultDataSource<Progress>();
    source->Load();
    // 41 is the value at the pause; 99 would mean that quitting had saved as well.
    EXPECT_EQ(source->DataModel()->coins, 41);
    EXPECT_EQ(source->DataModel()->levels, (std::vector<int>{1, 3}));
}

}  // namespace
