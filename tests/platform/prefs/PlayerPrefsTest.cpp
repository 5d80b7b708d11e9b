/*
 * Checks that settings survive on disk, and that damaged files and failed writes lose as little as
 * possible. Each test gets its own temporary folder and turns the in-memory mode off, so
 * PlayerPrefs works on a real file there. Relaunch stands for a new start of the program: it
 * resets the static state and leaves the folder alone, so whatever is read afterwards came from
 * disk. The file is read at first use, which is why tests write it before their first call or
 * relaunch after writing it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/serialization/Files.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::SetInMemory(false);  // these tests are about the file
    }
    void TearDown() override {
        // The base winds down first, while the data folder still exists.
        EngineTest::TearDown();
        fs::remove_all(dir);
    }

    // What a new launch sees: every static reset, same data folder.
    void Relaunch() {
        // The engine must be gone before the statics are reset, and the new one is made only after
        // that.
        engine.reset();
        StaticState::ResetAll();
        // A fresh capture starts empty, so error counts after a relaunch leave out earlier
        // messages.
        log = std::make_unique<testsupport::LogCapture>();
        engine = std::make_unique<Engine>();
        // The reset covers these settings too, so the folder and the file mode are chosen again
        // before anything is read.
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::SetInMemory(false);
    }
    fs::path file() const { return dir / PlayerPrefs::kFileName; }
    // The stream is a temporary and closes at the end of the statement, so the text is on file
    // when this returns.
    void WriteFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order; sorting makes the names comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(PlayerPrefsTest, EveryKindSurvivesSaveAndRelaunch) {
    // The explicit length keeps the bytes after the embedded nul, where a plain literal would be
    // cut off.
    const std::string invalidUtf8("\xff\xfe bytes \0 with nul", 18);
    struct IntCase {
        std::string key;
        int value;
    };
    struct FloatCase {
        std::string key;
        float value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    const std::vector<IntCase> ints = {{"zero", 0},
                                       {"min", std::numeric_limits<int>::min()},
                                       {"max", std::numeric_limits<int>::max()},
                                       {"QY_ShowTime", -17}};
    // Compared for equality later, so each value must come back exactly, from the smallest
    // denormal to the infinities.
    const std::vector<FloatCase> floats = {{"tenth", 0.1f},
                                           {"tiny", std::numeric_limits<float>::denorm_min()},
                                           {"big", std::numeric_limits<float>::max()},
                                           {"inf", std::numeric_limits<float>::infinity()},
                                           {"-inf", -std::numeric_limits<float>::infinity()}};
    const std::vector<TextCase> texts = {{"empty", ""},
                                         {"unicode", "Pingüin 企鹅 🐧"},
                                         {"quotes", "a \"quoted\"\nline\\"},
                                         {"controls", std::string("\x01\t\r\x1f\0end", 8)},
                                         {"binary", invalidUtf8},
                                         {invalidUtf8, "key that is not UTF-8"},
                                         {"is_subscribed_link_prefixhttps://example.test/?a=1&b=2", "1"}};
    for (auto& c : ints) PlayerPrefs::SetInt(c.key, c.value);
    for (auto& c : floats) PlayerPrefs::SetFloat(c.key, c.value);
    for (auto& c : texts) PlayerPrefs::SetString(c.key, c.value);
    // Kept out of the table because NaN is unequal to itself and would fail the comparison there.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(PlayerPrefs::Save());

    Relaunch();
    // The fallbacks differ from every stored value, so a lost entry can't pass as a right one.
    for (auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.value) << c.key;
    for (auto& c : floats) EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 99.0f), c.value) << c.key;
    for (auto& c : texts) EXPECT_EQ(PlayerPrefs::GetString(c.key, "missing"), c.value) << c.key;
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    // 4 + 5 + 7 + 1 = 17 entries: no key was lost, merged or added on the way.
    EXPECT_EQ(PlayerPrefs::Count(), static_cast<int>(ints.size() + floats.size() + texts.size() + 1));
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

TEST_F(PlayerPrefsTest, ReadingAnotherKindGivesTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "7");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    // The text "7" is not converted: a read succeeds only for the kind that was written.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 3.0f), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    // HasKey asks for the entry alone, whatever its kind.
    EXPECT_TRUE(PlayerPrefs::HasKey("i") && PlayerPrefs::HasKey("f") && PlayerPrefs::HasKey("s"));

    // Writing another kind replaces the entry and its kind, also on disk.
    PlayerPrefs::SetString("i", "now text");
    ASSERT_TRUE(PlayerPrefs::Save());
    Relaunch();
    // The old number 5 must not come back from the file after the text replaced it.
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, DeletionsReachTheDiskOnSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that doesn't exist changes nothing.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Relaunch();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    // An empty store is saved like any other, so the old entries don't return at the next start.
    Relaunch();
    EXPECT_EQ(PlayerPrefs::Count(), 0);
}

// Reads go through an index beside the sorted entries: every way the
// entries change (set, delete, delete all, load, a file read at first use)
// must reach it, and the file keeps the keys' sorted order.
TEST_F(PlayerPrefsTest, LookUpsFollowEveryChangeAndTheFileStaysSorted) {
    WriteFile("{\"format\":1,\"entries\":[\n{\"key\":\"m\",\"int\":5}\n]}\n");
    EXPECT_EQ(PlayerPrefs::GetInt("m"), 5);  // read at first use
    PlayerPrefs::SetInt("z", 1);
    PlayerPrefs::SetFloat("a", 2.5f);
    PlayerPrefs::SetInt("z", 3);  // overwrite keeps one entry
    EXPECT_EQ(PlayerPrefs::GetInt("z"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("a"), 2.5f);
    // m from the file, a and z; the second write to z added nothing.
    EXPECT_EQ(PlayerPrefs::Count(), 3);
    PlayerPrefs::DeleteKey("m");
    EXPECT_FALSE(PlayerPrefs::HasKey("m"));
    EXPECT_EQ(PlayerPrefs::GetInt("m", -1), -1);
    PlayerPrefs::SetInt("m", 7);  // back after a delete
    EXPECT_EQ(PlayerPrefs::GetInt("m"), 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string text = Read(file());
    // The keys were set in the order z, a, m, so only sorting puts them this way round in the
    // text.
    EXPECT_LT(text.find("\"a\""), text.find("\"m\""));
    EXPECT_LT(text.find("\"m\""), text.find("\"z\""));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("z"));
    // Neither the DeleteAll nor this value is saved, so the file still holds z = 3 and m = 7 for
    // the Load below.
    PlayerPrefs::SetInt("z", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("z"), 9);
    PlayerPrefs::Load();  // the saved file again
    EXPECT_EQ(PlayerPrefs::GetInt("z"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("m"), 7);
    PlayerPrefs::SetInMemory(true);
    // Changing the mode drops the entries that came from the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("z"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostAndLoadRereadsTheFile) {
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 2);
    // Load replaces what is in memory with the file's content and doesn't merge the two.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> corrupt = {
        "",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"int\":1}",  // cut short
        "[1, 2, 3]",
        "{\"format\":2,\"entries\":[]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"int\":1,\"float\":1}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\"}]}",
        "{\"format\":1,\"entries\":[{\"int\":1}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"int\":4294967296}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"int\":1.5}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"float\":null}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"float\":1e300}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"stringHex\":\"zz\"}]}",
        "{\"format\":1,\"entries\":[{\"key\":\"a\",\"int\":1},{\"key\":\"a\",\"int\":2}]}",
    };
    for (const auto& text : corrupt) {
        SCOPED_TRACE(text);
        // Each round starts with an empty folder, so exactly one file is expected in it
        // afterwards.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(text);
        // Comes after the file is written, so the new launch meets the damaged text at its first
        // read.
        Relaunch();

        // This first read sets the file aside. Entries that were readable are not kept either:
        // where the text holds a = 1, the default still comes back.
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        EXPECT_EQ(PlayerPrefs::Count(), 0);
        auto errors = log->messages(LogType::Error);
        // Exactly one message, although the store was asked twice: after the first failure it
        // stays empty and doesn't try again.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("set aside as " + file().string() + ".corrupt-"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("starting with empty settings"), std::string::npos);

        auto names = Files();
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(names[0].rfind("prefs.json.corrupt-", 0), 0u);
        EXPECT_EQ(Read(dir / names[0]), text);  // kept as it was, for a look later

        // The store is usable at once: the next save makes a new prefs.json that loads normally.
        PlayerPrefs::SetInt("a", 3);
        ASSERT_TRUE(PlayerPrefs::Save());
        Relaunch();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    }
}

TEST_F(PlayerPrefsTest, UnreadableFileIsSetAsideToo) {
    fs::create_directories(file());  // a folder where the file should be
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(log->Contains(LogType::Error, "set aside as"));
    // The folder was moved out of the way, which frees the name for the save below.
    EXPECT_FALSE(fs::exists(file()));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

// A device read error is told as one, and the file is kept whole aside
// (never parsed short, never overwritten by the next save).
TEST_F(PlayerPrefsTest, AReadErrorIsToldAsOneAndTheFileIsKept) {
    const std::string text = "{\"format\":1,\"entries\":[{\"key\":\"a\",\"int\":1}]}";
    WriteFile(text);
    // Leaves the store unread with an empty log, so the first read happens below, with the failing
    // function in place.
    Relaunch();
    ReadFunction previous = SetReadFunction([](int, void*, std::size_t) -> long {
        // The reader takes the cause from errno, so it has to be set before the failure is
        // returned.
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Put back at once, so that later reads work again.
    SetReadFunction(previous);
    auto errors = log->messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot read: " + std::string(std::strerror(EIO))), std::string::npos) << errors[0];
    auto names = Files();
    ASSERT_EQ(names.size(), 1u);
    // The content is intact, so the file was moved and not rewritten from a failed read.
    EXPECT_EQ(Read(dir / names[0]), text);
}

TEST_F(PlayerPrefsTest, SettingAsideTwiceInOneSecondKeepsBothFiles) {
    for (int i = 0; i < 2; ++i) {
        // The texts differ between rounds, which lets the end of the test tell the two files
        // apart.
        WriteFile("broken " + std::to_string(i));
        Relaunch();
        // Called only to trigger the first read, which sets the file aside.
        PlayerPrefs::Count();
        EXPECT_TRUE(log->Contains(LogType::Error, "set aside as"));
    }
    auto names = Files();
    ASSERT_EQ(names.size(), 2u);
    // Both texts are still there, so the second file neither took the name of the first nor
    // overwrote it.
    EXPECT_NE(Read(dir / names[0]), Read(dir / names[1]));
}

TEST_F(PlayerPrefsTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    fs::remove_all(dir);  // Save makes the folder
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Checked after two saves: the file under its temporary name was renamed into place, not left
    // beside it.
    EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // player data is private
}

// A save with nothing changed leaves the file it wrote alone; a file removed
// or replaced since is written again, and a change is always written.
TEST_F(PlayerPrefsTest, ASaveOfTheSameSettingsWritesOnlyWhenTheFileIsNotTheirs) {
    auto inode = [&] {
        struct stat st {};
        // 0 stands for a missing file, so a failed lookup can't pass for a saved one.
        return ::stat(file().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string saved = Read(file());
    const ino_t first = inode();
    // Makes sure the file exists before its inode is used as proof that nothing was rewritten.
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(inode(), first);  // a rewrite renames a new file into place

    fs::remove(file());
    ASSERT_TRUE(PlayerPrefs::Save());
    // The settings are unchanged, but with the file gone skipping the write would lose them.
    EXPECT_EQ(Read(file()), saved);

    WriteFile("{\"format\":1,\"entries\":[]}");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The foreign file is valid yet not the one last saved, so the settings in memory replace it.
    EXPECT_EQ(Read(file()), saved);

    const ino_t before = inode();
    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The new file is complete beside the old one before it takes its name, so a write always
    // shows as another inode.
    EXPECT_NE(inode(), before);
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PlayerPrefsTest, FailedSaveReportsFailureAndKeepsTheOldFile) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = Read(file());
    // The temporary file cannot be made when a folder holds its name.
    fs::path blocker = file();
    // The temporary name is the file's own plus the process id, so it can be worked out and
    // blocked here.
    blocker += ".tmp-" + std::to_string(::getpid());
    fs::create_directories(blocker);

    PlayerPrefs::SetInt("a", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log->Contains(LogType::Error, "PlayerPrefs: saving failed"));
    // The failure comes before the rename, so the last good save stays as it was.
    EXPECT_EQ(Read(file()), before);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);  // still in memory for a later save
}

TEST_F(PlayerPrefsTest, SaveIntoAFolderThatCannotExistFails) {
    // Makes an ordinary file, and no folder can be created beneath one.
    WriteFile("");
    Application::SetPersistentDataPath(file().string() + "/below-a-file");
    PlayerPrefs::SetInt("a", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log->Contains(LogType::Error, "cannot create folder"));
}

TEST_F(PlayerPrefsTest, InMemoryModeNeverTouchesTheDisk) {
    WriteFile("{\"format\":1,\"entries\":[{\"key\":\"onDisk\",\"int\":1}]}");
    PlayerPrefs::SetInMemory(true);
    EXPECT_FALSE(PlayerPrefs::HasKey("onDisk"));
    PlayerPrefs::SetInt("a", 4);
    // Reports success although nothing is written, so callers need not know the mode.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
    EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});
    // The new key stays out of the file, and the file's own key never showed up in the store.
    EXPECT_EQ(Read(file()).find("\"a\""), std::string::npos);
}

TEST_F(PlayerPrefsTest, CallsFromManyThreadsAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                PlayerPrefs::SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
                // Runs at 0, 25, 50 and 75 in each thread, so 16 saves overlap with writes from
                // the other threads.
                if (i % 25 == 0) PlayerPrefs::Save();
            }
        });
    }
    for (auto& th : threads) th.join();
    // Keys 76 to 99 of a thread come after its last save, so one more is needed once all have
    // finished.
    ASSERT_TRUE(PlayerPrefs::Save());
    Relaunch();
    // 4 threads with 100 distinct keys each: one lost update would lower the count.
    EXPECT_EQ(PlayerPrefs::Count(), 400);
    EXPECT_EQ(PlayerPrefs::GetInt("t3_99"), 99);
}

}  // namespace
