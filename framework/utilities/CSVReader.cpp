/*
 * Splits comma-separated text into rows, fields and a grid, and writes single lines back to disk.
 * SplitCsvGrid takes its rows from SplitCsvGridByRows and passes each to SplitCsvLine, which
 * undoes the escaping that GetJsonStringWithCsvFormat applies. Both directions of the escaping
 * rest on ReplaceAll.
 */
#include "framework/utilities/CSVReader.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/serialization/Files.h"

namespace {

// Non-overlapping, left to right.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replace) {
    // find must not be empty, or pos would stop advancing and the loop would never end. Replaced
    // text is not scanned again, so three double quotes collapse to two.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(find, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replace);
        pos = hit + find.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvGridByRows(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.find(COMMENT_KEY) == std::string_view::npos) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view rawLine) {
    // Collapsing comes before splitting, so the comma test below sees single quotes: ""a"",b
    // becomes "a",b and stays one field.
    const std::string line = ReplaceAll(rawLine, "\"\"", "\"");
    std::vector<std::string> fields;
    std::size_t start = 0;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == n - 1) {
            // The last character closes the last field, whatever it is.
            fields.push_back(line.substr(start));
        } else if (line[i] == ',' && (i == 0 || line[i - 1] != '"')) {
            // Two commas in a row give an empty field: a,,b yields a, an empty text and b.
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // Must wait until the fields are cut, since a bare comma would separate. The line k,x","y
    // splits into k and x","y, and the latter becomes x,y here.
    for (std::string& field : fields) field = ReplaceAll(field, "\",\"", ",");
    return fields;
}

Array2D<std::string> CSVReader::SplitCsvGrid(std::string_view text) {
    const std::vector<std::string> lines = SplitCsvGridByRows(text);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    int width = 0;
    for (const std::string& line : lines) {
        rows.push_back(SplitCsvLine(line));
        width = std::max(width, static_cast<int>(rows.back().size()));
    }
    // The text "a,b" followed by a line "c" gives a grid of 3 by 3. Empty lines keep their row, so
    // y matches the index in lines.
    Array2D<std::string> grid(width + 1, static_cast<int>(rows.size()) + 1);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) grid(static_cast<int>(x), static_cast<int>(y)) = rows[y][x];
    }
    return grid;
}

void CSVReader::DebugOutputGrid(const Array2D<std::string>& grid) {
    // For a grid from SplitCsvGrid, the last row and column left out here are the spare empty
    // ones.
    for (int y = 0; y < grid.GetUpperBound(1); ++y) {
        if (grid.GetUpperBound(0) < 0 || grid(0, y).empty()) continue;
        std::string text;
        for (int x = 0; x < grid.GetUpperBound(0); ++x) {
            text += grid(x, y);
            text += ", ";
        }
        CustomDebug::Log(text);
    }
}

std::string CSVReader::GetJsonStringWithCsvFormat(std::string_view json) {
    // Quotes are doubled first; in the other order the quotes put around commas would be doubled
    // too.
    return ReplaceAll(ReplaceAll(json, "\"", "\"\""), ",", "\",\"");
}

void CSVReader::SaveLineToCSV(std::string_view key, std::string_view value, std::string_view fileName) {
    // The name is joined under a fixed folder: nothing in it may climb out.
    if (!engine::IsPlainFileName(fileName))
        throw std::invalid_argument("Invalid CSV file name: " + std::string(fileName));
    const std::string path = std::string(TextsFolder) + std::string(fileName) + ".csv";
    // Binary mode keeps the line feed as a single character on every platform. The stream creates
    // a missing file but not a missing folder.
    std::ofstream out(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("Could not open the file " + path);
    out << key << ',' << value << '\n';
    // Closing flushes the buffer, so a late write failure shows in the check below instead of
    // being lost in the destructor.
    out.close();
    if (!out) throw std::runtime_error("Could not write the file " + path);
}
