#pragma once
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utilities/Array2D.h"

// The framework's comma-separated text splitter, with its own light escaping:
// a doubled double quote stands for one, and double quote, comma, double
// quote for a comma inside a field. The readers keep that format's known
// quirks (a comma right after a double quote never separates; a line ending
// in a comma keeps it in its last field), because tables are written for them.
class CSVReader {
public:
    // A line holding this anywhere is a comment line.
    static constexpr const char* COMMENT_KEY = "[@comment]";
    // SaveLineToCSV's folder, relative to the working directory.
    static constexpr const char* TextsFolder = "Assets/Resources/Texts/";

    // Lines split at line feeds only (a carriage return stays on its line;
    // empty lines, also after a final line feed, stay); comment lines dropped.
    static std::vector<std::string> SplitCsvGridByRows(std::string_view text);

    // The fields of one line; an empty line gives none.
    static std::vector<std::string> SplitCsvLine(std::string_view line);

    // [column, row]: (widest line's field count + 1) columns and (line count
    // + 1) rows; cells without a field are the empty text.
    static Array2D<std::string> SplitCsvGrid(std::string_view text);

    // Logs each row below the grid's last whose first cell is not empty: the
    // cells before the last column, each followed by ", ".
    static void DebugOutputGrid(const Array2D<std::string>& grid);

    // Escapes a text for one field: double quotes doubled, then every comma
    // written as double quote, comma, double quote.
    static std::string GetJsonStringWithCsvFormat(std::string_view json);

    // Writes (replacing) the file at path: one "key,value" line per entry of
    // the table (any range of key-value pairs), in its order, unescaped.
    // A file that cannot be written throws std::runtime_error.
    template <class Table>
    static void SaveCSV(const Table& keysData, const std::string& path) {
        std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!out) throw std::runtime_error("Could not create the file " + path);
        for (const auto& [key, value] : keysData) out << key << ',' << value << '\n';
        out.close();
        if (!out) throw std::runtime_error("Could not write the file " + path);
    }

    // Appends "key,value" to TextsFolder + fileName + ".csv" (created when
    // absent). A file name that could leave the folder (a separator, "." or
    // "..", or empty) throws std::invalid_argument; a file that cannot be
    // written throws std::runtime_error.
    static void SaveLineToCSV(std::string_view key, std::string_view value, std::string_view fileName);
};
