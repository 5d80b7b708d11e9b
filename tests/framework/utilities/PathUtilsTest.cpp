/*
 * Checks the path helpers, first as pure text functions and then against a small folder tree on
 * disk. The text tests share the Case pair of input and expected output. PathUtilsDataTest builds
 * the tree and makes it the data path, after which the tests look up files and folders by pattern
 * and read the log for warnings. An empty string is the answer for a path that is not found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/utilities/PathUtils.h"
#include "support/EngineTest.h"

namespace {

using Type = PathUtils::PathPatternType;

// Shared by the parameterised suites below; gtest makes one test from each pair.
struct Case {
    const char* input;
    const char* expected;
};

TEST(PathUtilsTest, AppendPathComponent) {
    // The separator is added only where it is missing, and an empty side adds none.
    for (const auto& [str, component, expected] :
         {std::tuple{"a", "b", "a/b"}, std::tuple{"a/", "b", "a/b"}, std::tuple{"a", "/b", "/b"},  // rooted replaces
          std::tuple{"", "b", "b"}, std::tuple{"a", "", "a"}, std::tuple{"/x/y", "z/w.txt", "/x/y/z/w.txt"}}) {
        EXPECT_EQ(PathUtils::AppendPathComponent(str, component), expected) << str << " + " << component;
    }
    // The helper puts in the dot itself, so the extension is passed without one.
    EXPECT_EQ(PathUtils::AppendPathExtension("name", "csv"), "name.csv");
    EXPECT_EQ(PathUtils::AppendPathExtension("name.tar", "gz"), "name.tar.gz");
}

TEST(PathUtilsTest, WwwPrefixesAreAddedOnce) {
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix("/data/a.png"), "file:///data/a.png");
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix("jar:file:///base.apk!/a.png"), "jar:file:///base.apk!/a.png");
    EXPECT_EQ(PathUtils::AppendWwwJarPrefix("file:///base.apk!/a.png"), "jar:file:///base.apk!/a.png");
    // The prefix is looked for anywhere in the text, not just at the start, so this path stays as
    // it is.
    EXPECT_EQ(PathUtils::AppendWwwJarPrefix("x/jar:y"), "x/jar:y");
}

class RemovePathExtensionTest : public ::testing::TestWithParam<Case> {};
TEST_P(RemovePathExtensionTest, TextBeforeTheLastDot) {
    EXPECT_EQ(PathUtils::RemovePathExtension(GetParam().input), GetParam().expected);
}
// A name without an extension gives an empty string and not the name itself, so callers cannot use
// the result unchecked. In "a.b." the last dot is passed over and the one before it cuts the text
// to "a".
INSTANTIATE_TEST_SUITE_P(Cases, RemovePathExtensionTest,
                         ::testing::Values(Case{"name.txt", "name"}, Case{"a.b.c", "a.b"},
                                           Case{"dir/file.png", "dir/file"},
                                           Case{"name.", ""},  // a trailing dot does not count
                                           Case{"a.b.", "a"}, Case{".hidden", ""}, Case{"noext", ""}, Case{"x", ""},
                                           Case{"", ""}));

class RemoveLastPathComponentTest : public ::testing::TestWithParam<Case> {};
TEST_P(RemoveLastPathComponentTest, TextBeforeTheLastSeparator) {
    EXPECT_EQ(PathUtils::RemoveLastPathComponent(GetParam().input), GetParam().expected);
}
// Only the forward slash separates here, so "a\b" counts as one part. A slash at the very end is
// passed over: "a/b/" gives "a", not "a/b".
INSTANTIATE_TEST_SUITE_P(Cases, RemoveLastPathComponentTest,
                         ::testing::Values(Case{"a/b/c", "a/b"}, Case{"a/b/", "a"}, Case{"/a", ""}, Case{"/a/b", "/a"},
                                           Case{"abc", ""}, Case{"a\\b", ""}, Case{"/", ""}, Case{"", ""}));

class ValidatePathSeparatorsTest : public ::testing::TestWithParam<Case> {};
TEST_P(ValidatePathSeparatorsTest, OneSlashBetweenParts) {
    EXPECT_EQ(PathUtils::ValidatePathSeparators(GetParam().input), GetParam().expected);
}
// Both kinds of slash split the text, empty parts fall away and the rest is joined with "/". The
// leading slash goes too, so an absolute path comes out relative.
INSTANTIATE_TEST_SUITE_P(Cases, ValidatePathSeparatorsTest,
                         ::testing::Values(Case{"//a\\\\b//c/", "a/b/c"}, Case{"a\\b", "a/b"},
                                           Case{"/abs/path", "abs/path"}, Case{"plain", "plain"}, Case{"\\/", ""},
                                           Case{"", ""}));

TEST(PathUtilsTest, ShellStringQuotesOneWord) {
    EXPECT_EQ(PathUtils::ShellString("/tmp/my file"), "\"/tmp/my file\"");
    // Inner characters that a shell would still read are escaped.
    EXPECT_EQ(PathUtils::ShellString("a\"; rm -rf x; \""), "\"a\\\"; rm -rf x; \\\"\"");
    // A shell still expands the dollar sign, the backtick and the backslash inside double quotes,
    // so each of them gets a backslash in front.
    EXPECT_EQ(PathUtils::ShellString("$HOME`id`\\"), "\"\\$HOME\\`id\\`\\\\\"");
    // An empty argument still needs its quotes, or the shell would see no word at all.
    EXPECT_EQ(PathUtils::ShellString(""), "\"\"");
}

// The tree holds a config.json in two folders and two folders named hard, which gives the
// ambiguous matches; the other names are there for single matches.
class PathUtilsDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Debug::SetDebugBuild(true);  // warnings go through the development logger
        root_ = std::filesystem::path(dataDir()) / "game";
        for (const char* file : {"levels/easy/config.json", "levels/hard/config.json", "levels/hard/notes.txt",
                                 "sounds/hit.wav", "streaming/tables/keys.csv"}) {
            // A file stream does not create missing folders, so they have to exist before the file
            // is opened.
            std::filesystem::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << "x";
        }
        // This folder holds no file, so the loop above would not have made it.
        std::filesystem::create_directories(root_ / "other/hard");
        engine::Application::SetDataPath(root_.string());
    }
    // Builds the expected absolute path in the same way as the tree was built.
    std::string Full(const char* relative) const { return (root_ / relative).string(); }
    std::filesystem::path root_;
};

TEST_F(PathUtilsDataTest, StreamingAssetsPaths) {
    EXPECT_EQ(PathUtils::GetDataRoot(), Full("streaming"));
    EXPECT_EQ(PathUtils::GetStreamingAssetsCsv("tables/keys"), Full("streaming/tables/keys.csv"));
    // The tree has no icon.png, so these helpers only put the path together and do not check that
    // the file exists.
    EXPECT_EQ(PathUtils::GetStreamingAssetsPng("icon"), Full("streaming/icon.png"));
    EXPECT_EQ(PathUtils::GetStreamingAssetsCaf("hit"), Full("streaming/hit.caf"));
    // With no extension given, no dot is added either.
    EXPECT_EQ(PathUtils::GetStreamingAssetsFile("raw", std::nullopt), Full("streaming/raw"));
}

TEST_F(PathUtilsDataTest, FindsTheOneMatchingFileOrFolder) {
    struct FindCase {
        const char* pattern;
        Type type;
        std::string expected;
    };
    // Either slash may be used and slashes at the ends are ignored. The star and the question mark
    // work as wildcards, and the type decides whether files or folders are searched. A pattern
    // with no name left in it, such as "//", finds nothing.
    for (const FindCase& c : {
             FindCase{"easy/config.json", Type::File, Full("levels/easy/config.json")},
             FindCase{"\\levels\\hard\\*.txt", Type::File, Full("levels/hard/notes.txt")},
             FindCase{"h?t.wav", Type::File, Full("sounds/hit.wav")},
             FindCase{"levels/sounds/hit.wav", Type::File, ""},  // the folder part must match the parents
             FindCase{"nothing.json", Type::File, ""},
             FindCase{"levels/hard", Type::Directory, Full("levels/hard")},
             FindCase{"/sounds/", Type::Directory, Full("sounds")},
             FindCase{"notes.txt", Type::Directory, ""},  // a file is not a folder
             FindCase{"", Type::Directory, ""},
             FindCase{"//", Type::File, ""},
         }) {
        EXPECT_EQ(PathUtils::FindPathByPattern(c.pattern, c.type), c.expected) << c.pattern;
    }
    // Neither a single match nor a miss is worth a warning.
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(PathUtilsDataTest, SeveralMatchesWarnAndGiveTheFirstInPathOrder) {
    // Sorting by path makes the choice repeatable: levels/easy comes before levels/hard, and
    // levels/hard before other/hard.
    EXPECT_EQ(PathUtils::FindPathByPattern("config.json", Type::File), Full("levels/easy/config.json"));
    EXPECT_EQ(PathUtils::FindPathByPattern("hard", Type::Directory), Full("levels/hard"));
    // The whole list is compared, so each of the two lookups must warn exactly once and in call
    // order.
    EXPECT_EQ(log->messages(engine::LogType::Warning),
              (std::vector<std::string>{
                  "Found multiple paths with pattern: config.json. It may leads to inconsistent results!",
                  "Found multiple paths with pattern: hard. It may leads to inconsistent results!"}));
}

TEST_F(PathUtilsDataTest, UnknownPatternTypeWarns) {
    // The cast makes a value outside the known types; it gets the empty result and a warning
    // instead of a search.
    EXPECT_EQ(PathUtils::FindPathByPattern("levels", static_cast<Type>(3)), "");
    EXPECT_EQ(log->messages(engine::LogType::Warning), (std::vector<std::string>{"Unknown path pattern type!"}));
}

TEST_F(PathUtilsDataTest, FolderPatternsMatchNamesFromTheEnd) {
    const std::filesystem::path hard = root_ / "levels/hard";
    // An empty pattern asks for nothing, so any folder passes.
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern(hard, ""));
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern(hard, "hard"));
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern(hard, "game/levels/hard"));
    // The last element of a std::filesystem path that ends in a slash is empty, so it must not be
    // compared as a folder name.
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern(root_ / "levels/hard/", "levels/hard"));
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern(hard, "Hard"));  // case counts
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern(hard, "other/hard"));
    // The pattern has to end at the folder itself; a match on one of its parents is not enough.
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern(hard, "levels"));
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("/top", "above/top"));  // no parent that far up
}

}  // namespace
