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

}  // namespace
