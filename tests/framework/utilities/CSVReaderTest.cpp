/*
 * Tests the CSV reader from text to lines, lines to fields and fields to a grid, and then the
 * writers that produce such files. The format is not standard CSV: quotes do not enclose a field,
 * and a comma inside a value is written with a quote on both sides. Parsing tests work on plain
 * strings, while the writer tests change the process's working directory, because the output paths
 * are relative.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/utilities/CSVReader.h"
#include "support/EngineTest.h"

namespace {

using Strings = std::vector<std::string>;

// Only the line feed ends a line, so a final one leaves an empty last entry. The marker drops its
// whole line, including any text before it.
TEST(CSVReaderTest, LinesSplitAtLineFeedsAndDropComments) {
    struct Case {
        const char* name;
        std::string text;
        Strings lines;
    };
    const Case cases[] = {
        {"comment and final line feed", "name,1\n[@comment] note\nx,y\n", {"name,1", "x,y", ""}},
        {"comment marker anywhere", "a\nb [@comment]\n", {"a", ""}},
        {"carriage returns stay", "a,b\r\nc\r\n", {"a,b\r", "c\r", ""}},
        {"empty lines stay", "\n\n", {"", "", ""}},
        {"empty text", "", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVReader::SplitCsvGridByRows(c.text), c.lines) << c.name;
}

// A comma separates fields unless it is the last character or directly follows a quote. After the
// split, a comma between two quotes becomes a bare comma and a doubled quote becomes a single one.
TEST(CSVReaderTest, FieldsKeepTheFormatsQuirks) {
    struct Case {
        const char* name;
        std::string line;
        Strings fields;
    };
    const Case cases[] = {
        {"plain", "a,b,c", {"a", "b", "c"}},
        {"escaped comma", "k,x\",\"y", {"k", "x,y"}},
        {"quoted comma still splits", "a,\"b,c\"", {"a", "\"b", "c\""}},
        {"leading comma", ",x", {"", "x"}},
        {"one comma", ",", {","}},
        {"trailing comma stays in the last field", "a,", {"a,"}},
        {"trailing comma after fields", "a,b,", {"a", "b,"}},
        {"doubled quotes", "\"\"a\"\" b,c", {"\"a\" b", "c"}},
        {"a field ending in a quote swallows the comma", "say \"\"hi\"\",ok", {"say \"hi\",ok"}},
        {"comma after a quote does not split", "a\",b", {"a\",b"}},
        {"carriage return kept", "a,b\r", {"a", "b\r"}},
        {"empty fields", "a,,b", {"a", "", "b"}},
        {"empty line", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << c.name;
}

// Escaping doubles each quote and puts a quote on both sides of each comma. The quotes added
// around a comma must not be doubled in turn, or the value would not read back as it was.
TEST(CSVReaderTest, EscapingRoundTripsThroughALine) {
    struct Case {
        std::string text, escaped;
    };
    const Case cases[] = {
        {"x,y", "x\",\"y"},
        {"say \"hi\"", "say \"\"hi\"\""},
        {"a \"b\", c", "a \"\"b\"\"\",\" c"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSVReader::GetJsonStringWithCsvFormat(c.text), c.escaped);
        EXPECT_EQ(CSVReader::SplitCsvLine("k," + c.escaped), (Strings{"k", c.text})) << c.text;
    }
}

// Cells are addressed as (column, row). The widest line has 3 fields and there are 2 lines, so the
// grid is 4 by 3, and short rows are padded with empty strings.
TEST(CSVReaderTest, GridHasAnExtraEmptyColumnAndRow) {
    const Array2D<std::string> grid = CSVReader::SplitCsvGrid("a,b,c\nd");
    ASSERT_EQ(grid.GetLength(0), 4);
    ASSERT_EQ(grid.GetLength(1), 3);
    EXPECT_EQ(grid(0, 0), "a");
    EXPECT_EQ(grid(2, 0), "c");
    EXPECT_EQ(grid(0, 1), "d");
    EXPECT_EQ(grid(1, 1), "");
    EXPECT_EQ(grid(2, 1), "");
    EXPECT_EQ(grid(3, 0), "");
    EXPECT_EQ(grid(0, 2), "");
    EXPECT_THROW(grid(4, 0), std::out_of_range);
}

class CSVDebugOutputTest : public testsupport::EngineTest {};

// The cells of a row are joined with a comma and a space, and the extra empty column accounts for
// the trailing separator. The row ",x" and the extra last row are skipped because their first cell
// is empty.
TEST_F(CSVDebugOutputTest, LogsRowsWithAFirstCell) {
    CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid("a,b\n,x\nc"));
    EXPECT_EQ(log->messages(engine::LogType::Log), (Strings{"a, b, ", "c, , "}));
}

// The writers run in a scratch working directory of their own.
class CSVWriterTest : public ::testing::Test {
protected:
    // The current directory is saved before anything changes, so TearDown can restore it.
    // Leftovers of an earlier run with the same name are removed, as the append test needs to
    // start without a file.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("csvwriter-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / CSVReader::TextsFolder);
        std::filesystem::current_path(dir_);
    }
    // The working directory is left before it is deleted; otherwise later tests would start in a
    // directory that no longer exists.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    // Binary mode keeps line endings as written. A file that cannot be opened reads as an empty
    // string.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// The vector shows that entries keep the order of their container, and the earlier map entry must
// be gone after the second save. Missing parent folders are not created: the save throws.
TEST_F(CSVWriterTest, SaveCSVReplacesTheFileWithOneLinePerEntry) {
    const std::vector<std::pair<std::string, std::string>> table{{"b", "2"}, {"a", "1"}};
    CSVReader::SaveCSV(std::map<std::string, std::string>{{"old", "x"}}, "table.csv");
    CSVReader::SaveCSV(table, "table.csv");
    EXPECT_EQ(Read("table.csv"), "b,2\na,1\n");
    EXPECT_THROW(CSVReader::SaveCSV(table, "missing/dir/table.csv"), std::runtime_error);
}

TEST_F(CSVWriterTest, SaveLineToCSVAppendsUnderTheTextsFolder) {
    CSVReader::SaveLineToCSV("k1", "v1", "strings");
    CSVReader::SaveLineToCSV("k2", "v2", "strings");
    EXPECT_EQ(Read(std::filesystem::path(CSVReader::TextsFolder) / "strings.csv"), "k1,v1\nk2,v2\n");
}

TEST_F(CSVWriterTest, SaveLineToCSVRejectsNamesThatLeaveTheFolder) {
    const char* names[] = {"../escape", "..", ".", "/tmp/abs", "sub/name", "sub\\name", ""};
    for (const char* name : names) {
        EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", name), std::invalid_argument) << name;
    }
    // The explicit length keeps the zero byte inside the name; a plain literal would end at it and
    // pass as "a".
    EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", std::string_view("a\0b", 3)), std::invalid_argument);
    // Nothing was written anywhere.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(CSVReader::TextsFolder)));
    // The emptiness check looks only inside the texts folder, so a file written above it needs a
    // check of its own.
    EXPECT_FALSE(std::filesystem::exists("Assets/Resources/escape.csv"));
}

}  // namespace
