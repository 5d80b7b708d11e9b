#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/Ioc/ServiceContainer.h"
#include "host/Ioc/ServiceProviderExtension.h"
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
        ++calls;
        if (fails_) throw engine::IOException(what + " failed in " + id_);
        return true;
    }
    std::string id_;
    bool fails_;
};

}  // namespace Fixture

namespace {

class StorageServiceTest : public testsupport::EngineTest {
protected:
    // A generic service run with a fresh config, as the host's run does.
    std::shared_ptr<StorageServiceGeneric> RunGeneric() {
        auto service = std::make_shared<StorageServiceGeneric>();
        service->RunAsync(config);
        ActiveStorageService::Attach(service);
        return service;
    }
    StorageServiceConfig config;
};

TEST_F(StorageServiceTest, ScopeLocationsAreSubfoldersOfOneRootAndTheCacheRootItself) {
    StorageServiceGeneric generic;
    const std::string root = engine::Application::persistentDataPath();
    EXPECT_EQ(generic.GetScopeLocation(StorageScope::Roaming), (fs::path(root) / "Roaming").string());
    EXPECT_EQ(generic.GetScopeLocation(StorageScope::Local), (fs::path(root) / "Local").string());
    EXPECT_EQ(generic.GetScopeLocation(StorageScope::Cache), engine::Application::temporaryCachePath());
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
    engine::android::JavaRegistry::Install(std::move(fake));
    StorageServiceAndroid android;
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Roaming), "/data/app/Roaming");
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Local), "/data/app/Local");
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Cache), "/data/cache");
    EXPECT_EQ(android.GetScopeLocation(StorageScope::Cache), "/data/cache");
    EXPECT_EQ(asked, 2);
}

TEST_F(StorageServiceTest, VisitingAllSourcesCollectsErrorsAndGoesOn) {
    DataSourceHub hub;
    auto a = std::make_shared<Fixture::CountingSource>("a", false);
    auto b = std::make_shared<Fixture::CountingSource>("b", true);
    auto c = std::make_shared<Fixture::CountingSource>("c", false);
    hub.Add(a), hub.Add(b), hub.Add(c);
    EXPECT_THROW(hub.Add(std::make_shared<Fixture::CountingSource>("b", false)), engine::ArgumentException);
    try {
        hub.SaveAll();
        ADD_FAILURE();
    } catch (const engine::AggregateException& e) {
        EXPECT_EQ(e.Message(), "One or more exceptions occurred in method 'SaveAll'.");
        EXPECT_EQ(e.InnerExceptions().size(), 1u);
    }
    EXPECT_EQ(c->calls, 1);
    EXPECT_THROW(hub.CloseAll(), engine::AggregateException);
    EXPECT_THROW(hub.DeleteAll(), engine::AggregateException);
    EXPECT_EQ(c->calls, 3);

    // Identity, not identifier, decides for a source object.
    auto twin = std::make_shared<Fixture::CountingSource>("a", false);
    EXPECT_TRUE(hub.Contains("a"));
    EXPECT_FALSE(hub.Contains(twin));
    EXPECT_FALSE(hub.Remove(twin));
    EXPECT_EQ(hub.Count(), 3);
    EXPECT_TRUE(hub.Remove(a));
    EXPECT_EQ(hub.GetDataSource("a"), nullptr);
    EXPECT_THROW(hub.At("a"), engine::KeyNotFoundException);
}

TEST_F(StorageServiceTest, FactoryMakesRoamingFileSourcesNamedAfterTheModel) {
    RunGeneric();
    DataSourceFactory factory;
    auto source = DataSourceFactoryExtensions::CreateDefaultDataSource<Progress>(factory);
    auto file = std::dynamic_pointer_cast<FileSystemDataSource<Progress>>(source);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Identifier(), "Progress");
    EXPECT_EQ(file->Path(), "Progress.dat");
    EXPECT_EQ(file->Scope(), StorageScope::Roaming);
    EXPECT_EQ(file->BackupMode(), DataSourceBackupMode::KeepPreviousCopy);
    EXPECT_EQ(file->GetPath(DataSourceFileKind::Actual),
              (fs::path(engine::Application::persistentDataPath()) / "Roaming" / "Progress.dat").string());
    source->Load();
    EXPECT_TRUE(source->Save());
    EXPECT_TRUE(fs::exists(file->GetPath(DataSourceFileKind::Actual)));

    auto keyed = std::dynamic_pointer_cast<KeyValueDataSource<Progress>>(
        DataSourceFactoryExtensions::CreateDefaultKeyValueDataSource<Progress>(factory, "p"));
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->Key(), "p");

    DataSourceHub hub;
    hub.Add(source);
    EXPECT_EQ(DataSourceHubExtensions::GetDataSource<Progress>(hub), source);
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

TEST_F(StorageServiceTest, PauseSavesEverySourceOfTheConfigsHub) {
    auto service = RunGeneric();
    EXPECT_EQ(service->DataSources(), config.DataSources());
    auto source = config.DataSourceFactory()->CreateDefaultDataSource<Progress>();
    config.DataSources()->Add(source);
    source->Load();
    source->DataModel()->coins = 41;
    service->OnAppPause();
    EXPECT_EQ(source->DataModel()->beforeSave, 1);
    auto again = config.DataSourceFactory()->CreateDefaultDataSource<Progress>();
    again->Load();
    EXPECT_EQ(again->DataModel()->coins, 41);
}

TEST_F(StorageServiceTest, SingletonLoadsThroughTheHubAndReadsAgainAfterClose) {
    EXPECT_THROW(Fixture::Settings::Instance(), engine::InvalidOperationException);
    RunGeneric();
    auto settings = Fixture::Settings::Instance();
    EXPECT_EQ(Fixture::Settings::Instance(), settings);
    EXPECT_TRUE(config.DataSources()->Contains("Settings"));
    settings->volume = 9;
    settings->Close();
    EXPECT_FALSE(config.DataSources()->Contains("Settings"));
    auto fresh = Fixture::Settings::Instance();
    EXPECT_NE(fresh, settings);
    EXPECT_EQ(fresh->volume, 9);
}

TEST_F(StorageServiceTest, PluginRegistersTheExclusiveServiceAndHandsItTheConfig) {
    Ioc::ServiceContainer container;
    StorageServicePlugin plugin(std::make_shared<StorageServiceConfig>());
    EXPECT_EQ(plugin.Layer(), 90);
    plugin.ConfigureAsync(container);
    EXPECT_THROW(plugin.ConfigureAsync(container), engine::InvalidOperationException);
    int layer = 0, order = 0;
    std::shared_ptr<StorageServiceBase> handler;
    auto task = plugin.RunAsync(container, [&](std::shared_ptr<StorageServiceBase> h, int l, int o) {
        handler = std::move(h), layer = l, order = o;
    });
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    auto service = Ioc::ServiceProviderExtension::GetRequiredService<IStorageService>(container);
    EXPECT_EQ(handler, service);
    EXPECT_EQ(layer, 90);
    EXPECT_EQ(order, -1000);
    EXPECT_EQ(service->DataSources(), plugin.Config()->DataSources());
    EXPECT_EQ(ActiveStorageService::Get(), service);
    // On the desktop the Android service finds the engine's folders.
    EXPECT_EQ(service->GetScopeLocation(StorageScope::Local),
              (fs::path(engine::Application::persistentDataPath()) / "Local").string());
}

}  // namespace
