/*
 * Runs the file system storage against real files below the test's data directory. The first tests
 * cover single files and folders: when written content takes effect, that moves and copies refuse
 * an existing destination, and that deletion tolerates a missing file. Root paths are different,
 * as they need a running host with the storage plugin, so those checks start and quit one. The
 * last test follows a changed setting from the builder through the plugin to the running service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/AppHost/AppHost.h"
#include "host/Storage/CommonFileSystemStorage.h"
#include "host/Storage/StorageServicePlugin.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"
#include "tests/host/Storage/StorageFixtures.h"

using namespace Modules::Trellis;
using namespace Modules::Trellis::Storage;
namespace fs = std::filesystem;

namespace {

class CommonFileSystemStorageTest : public testsupport::EngineTest {
protected:
    // Places the names in a "files" folder, beside the scope folders such as "Roaming" that the
    // host's storage service uses.
    std::string PathOf(const char* name) const { return (fs::path(dataDir()) / "files" / name).string(); }
    CommonFileSystemStorage storage;
};

TEST_F(CommonFileSystemStorageTest, AFileCountsOnlyOnceItsStreamIsClosed) {
    Fixture::WriteFile(PathOf("a.dat"), "old");
    {
        // Writing to the target directly would already have cut "old" down at this point. Its
        // content must survive until Close.
        auto dropped = storage.CreateFile(PathOf("a.dat"));
        dropped->Write(std::string_view("half"));
        // Dropped without Close, as when writing fails half way.
    }
    EXPECT_EQ(Fixture::ReadFile(PathOf("a.dat")), "old");
    auto stream = storage.CreateFile(PathOf("a.dat"));
    stream->Write(std::string_view("new"));
    stream->Close();
    EXPECT_EQ(Fixture::ReadFile(PathOf("a.dat")), "new");
    EXPECT_EQ(storage.OpenFile(PathOf("a.dat"))->ReadToEnd(), "new");
    EXPECT_THROW(storage.OpenFile(PathOf("missing.dat")), engine::IOException);
}

TEST_F(CommonFileSystemStorageTest, MovesAndCopiesNeverReplaceADestination) {
    Fixture::WriteFile(PathOf("a.dat"), "a");
    Fixture::WriteFile(PathOf("b.dat"), "b");
    // Both destinations exist, so both calls throw, and b.dat keeps its own content.
    EXPECT_THROW(storage.MoveFile(PathOf("a.dat"), PathOf("b.dat")), engine::IOException);
    EXPECT_THROW(storage.CopyFile(PathOf("a.dat"), PathOf("b.dat")), engine::IOException);
    EXPECT_EQ(Fixture::ReadFile(PathOf("b.dat")), "b");
    // With free names the same calls succeed: the copy makes c.dat, and the move takes it away
    // again to d.dat.
    storage.CopyFile(PathOf("a.dat"), PathOf("c.dat"));
    storage.MoveFile(PathOf("c.dat"), PathOf("d.dat"));
    EXPECT_FALSE(storage.FileExists(PathOf("c.dat")));
    EXPECT_EQ(Fixture::ReadFile(PathOf("d.dat")), "a");
    storage.DeleteFile(PathOf("d.dat"));
    storage.DeleteFile(PathOf("d.dat"));  // a missing file is no error
    EXPECT_FALSE(storage.FileExists(PathOf("d.dat")));

    // Creates both levels in one call; deleting "x" below takes "y" along.
    storage.CreateDirectory(PathOf("x/y"));
    EXPECT_TRUE(storage.DirectoryExists(PathOf("x/y")));
    storage.DeleteDirectory(PathOf("x"));
    EXPECT_FALSE(storage.DirectoryExists(PathOf("x")));

    // Roots come from the active host's storage service.
    EXPECT_THROW(storage.GetRootPath(StorageScope::Roaming), engine::InvalidOperationException);
    CommonAppHostBuilder builder;
    StorageServicePluginExtension::AddStorageService(builder);
    auto host = Fixture::RunHost(builder);
    EXPECT_EQ(storage.GetRootPath(StorageScope::Roaming), (fs::path(dataDir()) / "Roaming").string());
    EXPECT_EQ(storage.GetRootPath(StorageScope::Cache), host->StorageService()->GetScopeLocation(StorageScope::Cache));
    // The same storage object loses its roots once the host has quit, so a root path should not be
    // kept beyond the host's life.
    Fixture::QuitHost(*host);
    EXPECT_THROW(storage.GetRootPath(StorageScope::Local), engine::InvalidOperationException);
}

TEST_F(CommonFileSystemStorageTest, ExtensionAddsThePluginAndLetsTheConfigBeChanged) {
    // A default host brings the plugin along, while the bare builder below does not have it yet.
    EXPECT_NE(AppHost::CreateDefault()->GetPlugin<StorageServicePlugin>(), nullptr);

    CommonAppHostBuilder builder;
    bool called = false;
    try {
        // Without the plugin there is no config to pass on, so this throws before the callback
        // runs.
        StorageServicePluginExtension::ConfigureStorageService(builder, [&](StorageServiceConfig&) { called = true; });
        ADD_FAILURE();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), StorageServicePluginExtension::MissingPluginMessage);
    }
    EXPECT_FALSE(called);

    StorageServicePluginExtension::AddStorageService(builder);
    auto plugin = builder.GetPlugin<StorageServicePlugin>();
    ASSERT_NE(plugin, nullptr);
    auto factory = std::make_shared<DataSourceFactory>();
    // The callback edits the plugin's own config, which is why the change shows in Config() right
    // away.
    StorageServicePluginExtension::ConfigureStorageService(
        builder, [&](StorageServiceConfig& config) { config.SetDataSourceFactory(factory); });
    EXPECT_EQ(plugin->Config()->DataSourceFactory(), factory);
    // The service takes the changed config over when the host runs it.
    auto host = Fixture::RunHost(builder);
    EXPECT_EQ(host->StorageService()->DataSourceFactory(), factory);
}

}  // namespace
