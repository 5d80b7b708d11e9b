// The framework's CSV splitter (text tables).
#include <exception>

#include "framework/utilities/CSVReader.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET() {
    try {
        // Touching each cell lets the sanitizers catch a grid whose reported sizes go beyond its
        // storage; a refused text ends in the catch.
        auto grid = CSVReader::SplitCsvGrid(fuzz::Text(data, size));
        for (int x = 0; x < grid.GetLength(0); ++x) {
            for (int y = 0; y < grid.GetLength(1); ++y) (void)grid(x, y);
        }
    } catch (const std::exception&) {
    }
}
