#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/serialization/Files.h"
#include "support/EngineTest.h"

namespace {

class FilesTest : public testsupport::EngineTest {};

TEST_F(FilesTest, AReadErrorIsAFailureNotAShorterFile) {
    // The kernel answers a read at address 0 of the process's memory with EIO.
    std::string error;
    EXPECT_EQ(engine::ReadAllText("/proc/self/mem", error), std::nullopt);
    EXPECT_NE(error, "");

    const std::string path = (std::filesystem::path(dataDir()) / "a.txt").string();
    std::ofstream(path, std::ios::binary) << std::string(200000, 'x');
    EXPECT_EQ(engine::ReadAllText(path, error), std::string(200000, 'x'));
    EXPECT_EQ(error, "");
    EXPECT_EQ(engine::ReadAllText(dataDir(), error), std::nullopt);
    EXPECT_EQ(engine::ReadAllText(path + ".none", error), std::nullopt);
}

// A head reads as much as it asks (all of a shorter file) and gives the whole
// size; what is not a readable regular file fails as a whole read does.
TEST_F(FilesTest, AHeadGivesItsBytesAndTheWholeSize) {
    const std::string path = (std::filesystem::path(dataDir()) / "a.bin").string();
    std::string content(100000, 'a');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    std::ofstream(path, std::ios::binary) << content;
    std::string error;
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{70000},
                              std::size_t{100000}, std::size_t{500000}}) {
        std::size_t total = 0;
        auto head = engine::ReadFileHead(path, limit, total, error);
        ASSERT_TRUE(head) << limit << ": " << error;
        EXPECT_EQ(*head, content.substr(0, limit)) << limit;
        EXPECT_EQ(total, content.size());
    }
    std::size_t total = 0;
    EXPECT_EQ(engine::ReadFileHead(dataDir(), 10, total, error), std::nullopt);
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(engine::ReadFileHead(path + ".none", 10, total, error), std::nullopt);
    EXPECT_NE(error, "");
}

}  // namespace
