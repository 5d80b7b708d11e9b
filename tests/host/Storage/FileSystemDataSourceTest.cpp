/*
 * Checks that a data source kept in a file does not lose its model to damage, read faults or
 * failed writes. A save writes a temporary file in full, then turns the main file into the backup
 * and moves the new one into its place. A load falls back from a damaged or absent main file to
 * the backup, and to a fresh model if neither holds one, but loads nothing if a file it needs
 * cannot be read. Tests build sources through Source, hand in FaultyStorage to make chosen
 * operations fail, and then look at the stored result through a new source on plain storage. The
 * number in coins tells which save a copy came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "host/Serialization/BsonStreamSerializer.h"
#include "host/Serialization/JsonStringSerializer.h"
#include "host/Storage/FileSystemDataSource.h"
#include "support/EngineTest.h"
#include "tests/host/Storage/StorageFixtures.h"

using namespace Modules::Trellis::Storage;
using namespace Modules::Trellis::Serialization;
using Fixture::FaultyStorage;
using Fixture::FolderStorage;
using Fixture::Progress;
namespace fs = std::filesystem;

namespace Fixture {
// Neither a stream nor a text serializer.
class PlainSerializer : public ISerializer {};
}  // namespace Fixture

namespace {

class FileSystemDataSourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This is just a path. The folder is not made here, because the first save is expected to
        // create it.
        root = (fs::path(dataDir()) / "store").string();
    }

    // A null storage or serializer stands for the defaults: plain folder storage on root, and
    // BSON. Each call makes a new source without a model, so what it loads comes from the files,
    // as after a restart.
    std::shared_ptr<FileSystemDataSource<Progress>> Source(
        std::shared_ptr<IFileSystemStorage> storage = nullptr, std::shared_ptr<ISerializer> serializer = nullptr,
        DataSourceBackupMode mode = DataSourceBackupMode::KeepPreviousCopy) {
        if (!storage) storage = std::make_shared<FolderStorage>(root);
        if (!serializer) serializer = std::make_shared<BsonStreamSerializer>();
        // The file name also gives the identifier "Progress" and the names Progress_bak.dat and
        // Progress_tmp.dat.
        return std::make_shared<FileSystemDataSource<Progress>>("Progress.dat", storage, serializer,
                                                                StorageScope::Roaming, mode);
    }
    std::string PathOf(const char* name) const { return (fs::path(root) / name).string(); }

    // Saves a model with `coins` through a fresh source.
    void SaveCoins(int coins) {
        auto source = Source();
        // A source has no model before Load, so this must come first even when nothing is stored
        // yet. It also means the previous model is read before it is replaced.
        source->Load();
        source->DataModel()->coins = coins;
        // ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(source->Save());
    }
    // Counts on Load giving a model, so it is used where the plain storage can read the files. A
    // fresh model gives 0.
    int LoadCoins() {
        auto source = Source();
        source->Load();
        return source->DataModel()->coins;
    }

    std::string root;
};

TEST_F(FileSystemDataSourceTest, FirstLoadMakesAFreshModelAndSavesRotateTheBackup) {
    auto source = Source();
    EXPECT_EQ(source->Identifier(), "Progress");
    EXPECT_FALSE(source->IsExists());
    source->Load();
    ASSERT_TRUE(source->IsLoaded());
    auto model = source->DataModel();
    // The hook runs for a fresh model too, not just for one read from a file.
    EXPECT_EQ(model->afterLoad, 1);
    EXPECT_EQ(model->DataSource(), source);
    EXPECT_EQ(source->GetPath(DataSourceFileKind::Actual), PathOf("Progress.dat"));
    EXPECT_EQ(source->GetPath(DataSourceFileKind::Backup), PathOf("Progress_bak.dat"));
    EXPECT_EQ(source->GetPath(DataSourceFileKind::Temp), PathOf("Progress_tmp.dat"));

    model->coins = 1;
    model->levels = {1, 2};
    model->badge = {10, 20, 30, 40};
    EXPECT_TRUE(model->Save());  // through its source, creating the folder
    EXPECT_EQ(model->beforeSave, 1);
    EXPECT_TRUE(source->IsExists());
    model->coins = 2;
    // The first save becomes the backup and the second the main file, which is what the two peeks
    // below find: 1 and 2.
    EXPECT_TRUE(source->Save());
    EXPECT_FALSE(source->Exists(DataSourceFileKind::Temp));
    EXPECT_EQ(source->Peek(DataSourceFileKind::Backup)->coins, 1);
    // Peek reads one file into a model of its own and leaves the held one alone. The load hook
    // still runs on it.
    auto actual = source->Peek(DataSourceFileKind::Actual);
    EXPECT_EQ(actual->coins, 2);
    EXPECT_EQ(actual->levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(actual->badge, engine::Color32(10, 20, 30, 40));
    EXPECT_EQ(actual->afterLoad, 1);
    EXPECT_EQ(actual->DataSource(), nullptr);  // peeked, not held

    // Close saves and drops; the next load reads again.
    model->coins = 3;
    source->Close();
    EXPECT_FALSE(source->IsLoaded());
    source->Load();
    // The old model is still held by this test, so the new one cannot have landed at the same
    // address by chance.
    EXPECT_NE(source->DataModel(), model);
    EXPECT_EQ(source->DataModel()->coins, 3);

    // Takes the backup along with the main file, or the next load would bring the old model back.
    source->Delete();
    EXPECT_FALSE(source->IsExists());
    EXPECT_FALSE(source->Exists(DataSourceFileKind::Backup));
}

TEST_F(FileSystemDataSourceTest, DamagedActualFileFallsBackToTheBackupAndLogs) {
    SaveCoins(1);
    SaveCoins(2);
    // Read before the loop clears the folder; the truncated case cuts these bytes in half.
    const std::string good = Fixture::ReadFile(PathOf("Progress.dat"));
    struct Case {
        const char* name;
        std::string actual;  // the damaged main file
        bool textSerializer;
    };
    // The last row is valid JSON that holds no model. It falls back like the others, but nothing
    // failed to parse, so no error is logged for it.
    const Case cases[] = {
        {"garbage", "not bson at all", false},
        {"truncated", good.substr(0, good.size() / 2), false},
        {"empty", "", false},
        {"json null", "null", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ISerializer> serializer;
        if (c.textSerializer) serializer = std::make_shared<JsonStringSerializer>();
        // Starts each case from an empty store, so the backup can come from nowhere but the two
        // saves below.
        fs::remove_all(root);
        {
            auto writer = Source(nullptr, serializer);
            writer->Load();
            writer->DataModel()->coins = 7;
            ASSERT_TRUE(writer->Save());
            writer->DataModel()->coins = 8;
            ASSERT_TRUE(writer->Save());  // backup: 7
        }
        // Overwrites the 8, which leaves the 7 in the backup as the only whole copy.
        Fixture::WriteFile(PathOf("Progress.dat"), c.actual);
        auto source = Source(nullptr, serializer);
        source->Load();
        EXPECT_EQ(source->DataModel()->coins, 7);
        auto expectDamagedLogged = [&] {
            if (c.textSerializer) {
                Fixture::ExpectLoggedErrors(*log, {});
            } else {
                Fixture::ExpectLoggedErrors(*log, {{"Failed to deserialize object from file '" +
                                                        PathOf("Progress.dat") + "'. See below for details.",
                                                    "while parsing BSON"}});
            }
            // Cleared so that the check after the next save sees the errors of that save alone.
            log->Clear();  // all checked
        };
        expectDamagedLogged();
        // The next save checks the file again and drops it: the backup keeps
        // the last whole model.
        source->DataModel()->coins = 9;
        ASSERT_TRUE(source->Save());
        expectDamagedLogged();
        // An ordinary rotation would have put the damaged file in place of the 7.
        EXPECT_EQ(Source(nullptr, serializer)->Peek(DataSourceFileKind::Backup)->coins, 7);
        EXPECT_EQ(Source(nullptr, serializer)->Peek(DataSourceFileKind::Actual)->coins, 9);
        EXPECT_FALSE(fs::exists(PathOf("Progress_tmp.dat")));
    }
}

TEST_F(FileSystemDataSourceTest, BothFilesDamagedGiveAFreshModel) {
    Fixture::WriteFile(PathOf("Progress.dat"), "bad");
    Fixture::WriteFile(PathOf("Progress_bak.dat"), "worse");
    auto source = Source();
    source->Load();
    // Zero is the value of a fresh model. The two errors below also show the order of reading: the
    // main file, then the backup.
    EXPECT_EQ(source->DataModel()->coins, 0);
    EXPECT_EQ(source->DataModel()->afterLoad, 1);
    Fixture::ExpectLoggedErrors(
        *log, {{"Failed to deserialize object from file '" + PathOf("Progress.dat") + "'. See below for details.",
                "while parsing BSON"},
               {"Failed to deserialize object from file '" + PathOf("Progress_bak.dat") + "'. See below for details.",
                "while parsing BSON"}});
}

TEST_F(FileSystemDataSourceTest, AFailureAtAnyStepOfASaveOrTheNextLoadNeverLosesTheStoredModel) {
    SaveCoins(1);
    SaveCoins(2);  // actual 2, backup 1
    // The raw bytes of both copies are kept so that every combination below can rebuild its store
    // without saving again.
    const std::string good2 = Fixture::ReadFile(PathOf("Progress.dat"));
    const std::string good1 = Fixture::ReadFile(PathOf("Progress_bak.dat"));
    // The steps of one save, as the storage sees them.
    {
        auto probe = std::make_shared<FaultyStorage>(root);
        auto source = Source(probe);
        source->Load();
        // Drops the steps of the load, leaving those of the save.
        probe->log.clear();
        source->DataModel()->coins = 3;
        ASSERT_TRUE(source->Save());
        // The order is what protects the data. The old backup goes only after the temporary file
        // is closed, when the main file and the new one are both whole. After the first move, the
        // old model is in the backup and the new one in the temporary file. So a stop between two
        // steps leaves at least one whole copy behind.
        EXPECT_EQ(probe->log, (std::vector<std::string>{"create Progress_tmp.dat", "write Progress_tmp.dat",
                                                        "close Progress_tmp.dat", "delete Progress_bak.dat",
                                                        "move Progress.dat Progress_bak.dat",
                                                        "move Progress_tmp.dat Progress.dat"}));
    }

    // Unreadable means that the bytes are good but the storage refuses to read them; Missing means
    // that there is no file.
    enum State { Good, Damaged, Unreadable, Missing };
    const char* names[] = {"good", "damaged", "unreadable", "missing"};
    auto put = [&](const char* file, State state, const std::string& good) {
        if (state == Good || state == Unreadable) Fixture::WriteFile(PathOf(file), good);
        if (state == Damaged) Fixture::WriteFile(PathOf(file), "damaged");
    };
    // Four states of the main file, three of the backup and seventeen failure points make 204
    // runs, each on a store built from scratch.
    for (State actual : {Good, Damaged, Unreadable, Missing}) {
        for (State backup : {Good, Damaged, Missing}) {
            // Enough failure points to pass every operation of the save, the
            // next load and the save after it; 0 fails none.
            for (int failAt = 0; failAt <= 16; ++failAt) {
                SCOPED_TRACE(std::string("actual ") + names[actual] + ", backup " + names[backup] + ", failure at " +
                             std::to_string(failAt));
                fs::remove_all(root);
                put("Progress.dat", actual, good2);
                put("Progress_bak.dat", backup, good1);
                // The newest readable copy, and what a load must give.
                int stored = actual == Good || actual == Unreadable ? 2 : backup == Good ? 1 : 0;

                // One storage object serves both sources below, so its count of operations carries
                // on from the first to the second.
                auto faulty = std::make_shared<FaultyStorage>(root);
                if (actual == Unreadable) faulty->unreadable = "Progress.dat";
                // The values a later load may give. It begins with what is stored and grows when a
                // save is tried, because a failed save may have stopped before or after the new
                // copy was complete.
                std::vector<int> allowed{stored};
                {
                    auto first = Source(faulty);
                    first->Load();
                    faulty->unreadable.clear();  // it was a passing fault
                    // Set after the load and with the count back at zero, so that failure 1 falls
                    // on the first operation from here on. For a loaded model that is the creation
                    // of the temporary file.
                    faulty->failAt = failAt;
                    faulty->operations = 0;
                    if (actual == Unreadable) {
                        // Nothing is written over the copy it could not read.
                        EXPECT_FALSE(first->IsLoaded());
                        // With no model loaded there is nothing to write, and the good but unread
                        // copy stays as it is.
                        EXPECT_FALSE(first->Save());
                    } else {
                        ASSERT_TRUE(first->IsLoaded());
                        EXPECT_EQ(first->DataModel()->coins, stored);
                        first->DataModel()->coins = 3;
                        // Added before the save is tried, since even a save that throws may leave
                        // the 3 as the copy that is found next.
                        allowed.push_back(3);
                        try {
                            first->Save();
                        } catch (const engine::IOException&) {
                            // a failure of the rotation reaches the caller
                        }
                    }
                }
                {
                    // A restart, the storage still failing at its n-th step.
                    auto next = Source(faulty);
                    // The count was not reset, so a high failure number falls into this load or
                    // the save after it.
                    next->Load();
                    // If the failure hits a read, the source stays unloaded and the allowed values
                    // stay as they were.
                    if (next->IsLoaded()) {
                        int coins = next->DataModel()->coins;
                        EXPECT_NE(std::find(allowed.begin(), allowed.end(), coins), allowed.end()) << coins;
                        next->DataModel()->coins = 4;
                        bool saved = false;
                        try {
                            saved = next->Save();
                        } catch (const engine::IOException&) {
                        }
                        // After a save that reported success the older values are no longer
                        // acceptable. After a failed one the 4 merely joins them.
                        if (saved) allowed = {4};
                        allowed.push_back(4);
                    }
                }
                auto probe = Source();
                // Looks at all three files, because a stop between the two moves can leave the
                // newest model in the temporary file.
                bool anyCopy = probe->Peek(DataSourceFileKind::Actual) || probe->Peek(DataSourceFileKind::Temp) ||
                               probe->Peek(DataSourceFileKind::Backup);
                (void)log->entries();  // each failure is logged; the files are what counts here
                int coins = LoadCoins();
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), coins), allowed.end()) << coins;
                // Never a fresh model while a whole copy is stored.
                if (anyCopy) {
                    // The stored models carry 1 to 4, so a 0 here would mean that a fresh model
                    // had taken the place of one that was there.
                    EXPECT_NE(coins, 0);
                }
                (void)log->entries();
                // The next clean save goes through from there.
                SaveCoins(5);
                EXPECT_EQ(LoadCoins(), 5);
                // SaveCoins loads before it saves, so the copy just found has to become the
                // backup. If 3 was found, the store now holds 5 with 3 behind it.
                if (coins != 0) {
                    auto backupModel = Source()->Peek(DataSourceFileKind::Backup);
                    ASSERT_NE(backupModel, nullptr);
                    EXPECT_EQ(backupModel->coins, coins);
                }
                // A temporary file left by an interrupted save must not outlast the next good one.
                EXPECT_FALSE(fs::exists(PathOf("Progress_tmp.dat")));
                (void)log->entries();
            }
        }
    }
}

TEST_F(FileSystemDataSourceTest, AReadFaultAtTheDeviceIsNeitherDamageNorAnEmptyStore) {
    // The two read faults leave the bytes on disk intact. ReadError makes the read fail and
    // ShortRead makes it end early, and neither may pass for damage.
    enum State { Good, Damaged, ReadError, ShortRead, Missing };
    const char* names[] = {"good", "damaged", "read error", "short read", "missing"};
    // Negative, so it cannot be mistaken for a count of coins, which runs from 0 to 3 here.
    constexpr int None = -1;  // not loaded, and nothing may be saved
    // One combination of file states, with what the faulty load gives and what a clean load gives
    // afterwards.
    struct Row {
        State main, backup;
        int loaded;  // the main file holds 2, the backup 1
        int stored;  // after a save of 3 with the faults still there, once they pass
    };
    // Falling back is allowed only when the main file is known to be damaged or missing. With the
    // main file failing to read and a good backup, loading 1 would let the next save push out the
    // 2, so nothing is loaded. With the main file damaged and the backup failing to read, a fresh
    // model would threaten the 1, so again nothing is loaded. A good main file is enough by
    // itself, whatever the backup does.
    const Row rows[] = {
        {Good, Good, 2, 3},
        {Good, ReadError, 2, 3},
        {Good, Missing, 2, 3},
        {Damaged, Good, 1, 3},
        {Damaged, Damaged, 0, 3},
        {Damaged, Missing, 0, 3},
        {Damaged, ReadError, None, 1},
        {Damaged, ShortRead, None, 1},
        {ReadError, Good, None, 2},
        {ReadError, Damaged, None, 2},
        {ReadError, ReadError, None, 2},
        {ReadError, Missing, None, 2},
        {ShortRead, Good, None, 2},
        {ShortRead, ShortRead, None, 2},
        {ShortRead, Missing, None, 2},
        {Missing, Good, 1, 3},
        {Missing, ReadError, None, 1},
        {Missing, ShortRead, None, 1},
        {Missing, Missing, 0, 3},
    };
    SaveCoins(1);
    SaveCoins(2);
    const std::string good2 = Fixture::ReadFile(PathOf("Progress.dat"));
    const std::string good1 = Fixture::ReadFile(PathOf("Progress_bak.dat"));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("main ") + names[row.main] + ", backup " + names[row.backup]);
        fs::remove_all(root);
        auto faulty = std::make_shared<FaultyStorage>(root);
        auto put = [&](const char* file, State state, const std::string& good) {
            // The folder was just removed, so a missing file needs no more than this.
            if (state == Missing) return;
            Fixture::WriteFile(PathOf(file), state == Damaged ? "damaged" : good);
            if (state == ReadError || state == ShortRead) {
                // Files are listed by name, but the storage has one kind of fault at a time, so a
                // row cannot mix ReadError with ShortRead.
                faulty->badReads.push_back(file);
                faulty->readFault = state == ReadError ? Fixture::ReadFault::Error : Fixture::ReadFault::Short;
            }
        };
        put("Progress.dat", row.main, good2);
        put("Progress_bak.dat", row.backup, good1);
        auto source = Source(faulty);
        source->Load();
        if (row.loaded == None) {
            EXPECT_FALSE(source->IsLoaded());
            // The save has to refuse; the clean load at the end shows that the files were not
            // touched.
            EXPECT_FALSE(source->Save());
        } else {
            ASSERT_TRUE(source->IsLoaded());
            EXPECT_EQ(source->DataModel()->coins, row.loaded);
            source->DataModel()->coins = 3;
            // The faults are still in place here, so a backup that cannot be read does not stop
            // the save.
            EXPECT_TRUE(source->Save());
        }
        (void)log->entries();  // each fault is logged
        // Reads through plain storage, as if the device had recovered. For a damaged main file and
        // an unreadable backup this finds the 1 again.
        EXPECT_EQ(LoadCoins(), row.stored);
    }
}

TEST_F(FileSystemDataSourceTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // Leaves 42 in the main file and 41 in the backup; the checks at the end look for both.
    SaveCoins(41);
    SaveCoins(42);
    auto faulty = std::make_shared<FaultyStorage>(root);
    faulty->unreadable = "Progress.dat";
    auto source = Source(faulty);
    source->Load();
    EXPECT_FALSE(source->IsLoaded());
    EXPECT_EQ(source->DataModel(), nullptr);
    // Asked twice, since a repeated attempt must not get through either. Just the load's error is
    // expected in the log, so a refused save adds none.
    EXPECT_FALSE(source->Save());
    EXPECT_FALSE(source->Save());
    Fixture::ExpectLoggedErrors(
        *log, {{"Failed to load file '" + PathOf("Progress.dat") + "'. See below for details.", "unreadable"}});
    // Once it reads again, the stored model is there.
    faulty->unreadable.clear();
    // The same source can load again once the fault has passed; a new one is not needed.
    source->Load();
    EXPECT_EQ(source->DataModel()->coins, 42);
    EXPECT_EQ(LoadCoins(), 42);
    // Still 41: had one of the refused saves rotated the files, the 42 would be here.
    EXPECT_EQ(Source()->Peek(DataSourceFileKind::Backup)->coins, 41);
}

TEST_F(FileSystemDataSourceTest, CloseKeepsAModelWhoseSaveFailed) {
    SaveCoins(5);
    auto faulty = std::make_shared<FaultyStorage>(root);
    auto source = Source(faulty);
    source->Load();
    auto model = source->DataModel();
    model->coins = 6;
    // The storage has counted the operations of the load already, so one more than that is the
    // first step of the coming save.
    faulty->failAt = faulty->operations + 1;  // the temp file's creation
    // Close saves first and lets go of the model only if that worked. Otherwise the 6, which is
    // nowhere on disk, would be lost.
    source->Close();
    EXPECT_TRUE(source->IsLoaded());
    EXPECT_EQ(source->DataModel(), model);
    Fixture::ExpectLoggedErrors(
        *log, {{"Failed to save file '" + PathOf("Progress_tmp.dat") + "'. See below for details.", "injected"},
               {"Failed to save data source 'Progress' on close; its model stays loaded.", ""}});
    // The failure came before an existing file was touched, so the earlier save is intact.
    EXPECT_EQ(LoadCoins(), 5);
    // The failure was set for one operation, which is now past, so this attempt stores the 6 and
    // drops the model.
    source->Close();
    EXPECT_FALSE(source->IsLoaded());
    EXPECT_EQ(LoadCoins(), 6);
}

TEST_F(FileSystemDataSourceTest, ErrorsAreLoggedWithTheirTexts) {
    // A value the JSON text form cannot hold: invalid UTF-8.
    auto text = Source(nullptr, std::make_shared<JsonStringSerializer>());
    text->Load();
    // Neither of these bytes can occur in valid UTF-8, so turning the model into JSON text fails.
    text->DataModel()->name = "\xff\xfe";
    EXPECT_FALSE(text->Save());
    // A failed serialization must not leave a main file, not even an empty one.
    EXPECT_FALSE(text->IsExists());

    // Neither loading nor saving gets past the check of the serializer.
    auto plain = Source(nullptr, std::make_shared<Fixture::PlainSerializer>());
    // Written so that the test can tell whether the refused save changed an existing file.
    Fixture::WriteFile(PathOf("Progress.dat"), "x");
    plain->Load();
    // The load still gives a fresh model here, so it is the save's own check that keeps the "x"
    // from being overwritten.
    EXPECT_EQ(plain->DataModel()->coins, 0);
    EXPECT_FALSE(plain->Save());
    EXPECT_EQ(Fixture::ReadFile(PathOf("Progress.dat")), "x");
    // The order follows the calls: the failed JSON save, then the refused load and the refused
    // save of the plain serializer.
    Fixture::ExpectLoggedErrors(
        *log, {{"Failed to serialize object to file '" + PathOf("Progress_tmp.dat") + "'. See below for details.",
                "invalid UTF-8"},
               {"Unsupported serializer type: Fixture.PlainSerializer", ""},
               {"Unsupported serializer type: Fixture.PlainSerializer", ""}});
}

TEST_F(FileSystemDataSourceTest, ConstructionChecksItsArgumentsAndRootedPathsIgnoreTheScope) {
    auto storage = std::make_shared<FolderStorage>(root);
    auto serializer = std::make_shared<BsonStreamSerializer>();
    // A name of nothing but spaces counts as no name and raises the same error as a null argument.
    EXPECT_THROW(FileSystemDataSource<Progress>("  ", storage, serializer), engine::ArgumentNullException);
    EXPECT_THROW(FileSystemDataSource<Progress>("a.dat", nullptr, serializer), engine::ArgumentNullException);
    EXPECT_THROW(FileSystemDataSource<Progress>("a.dat", storage, nullptr), engine::ArgumentNullException);
    // An absolute path needs no scope folder, so the Local passed in is dropped and the scope
    // reads Undefined. The identifier given first is used as it is and not derived from p.dat.
    FileSystemDataSource<Progress> rooted("id", "/tmp/x/p.dat", storage, serializer, StorageScope::Local);
    EXPECT_EQ(rooted.Scope(), StorageScope::Undefined);
    EXPECT_EQ(rooted.Identifier(), "id");
    EXPECT_EQ(rooted.GetPath(DataSourceFileKind::Backup), "/tmp/x/p_bak.dat");

    // Building a source with an unknown mode succeeds; the refusal comes from Load.
    auto odd = Source(nullptr, nullptr, static_cast<DataSourceBackupMode>(5));
    EXPECT_THROW(odd->Load(), engine::NotSupportedException);
    EXPECT_THROW(Source()->GetPath(static_cast<DataSourceFileKind>(9)), engine::NotSupportedException);

    // Without a backup every kind is the file itself, written whole.
    auto single = Source(nullptr, nullptr, DataSourceBackupMode::Disabled);
    // The backup path is that of the main file, so there is no second copy to fall back on in this
    // mode.
    EXPECT_EQ(single->GetPath(DataSourceFileKind::Backup), PathOf("Progress.dat"));
    single->Load();
    single->DataModel()->coins = 5;
    EXPECT_TRUE(single->Save());
    EXPECT_EQ(single->Peek(DataSourceFileKind::Actual)->coins, 5);
}

}  // namespace
