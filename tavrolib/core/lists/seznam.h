// The Seznam behind the handle of module C13, for the modules that build on it.
#pragma once

#include "tavrolib/c13_lists.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct TavroSeznamTable {
    int32_t maxRows = 0;
    int32_t columns = 0;
    // The text store: `storeSize` bytes filled from the front, each text
    // followed by its terminator; allocated whole so texts never move.
    std::unique_ptr<char[]> store;
    std::size_t storeSize = 0;
    std::size_t storeUsed = 0;
    // Per row, `columns` offsets into the store (-1: no text).
    std::vector<int64_t> offsets;
    // Per column, position -> row.
    std::vector<std::vector<int32_t>> orders;
    int32_t rows = 0;
    int32_t fixedRows = 0;
    int32_t searchPosition = 0;
    // Free for the modules built on the list (driver lists: folder, its
    // length, whether the first row is the none entry).
    char extraText[271] = {};
    int32_t extraInt = 0;
    bool extraFlag = false;
};

namespace tavro::lists {

// The text of `column` of `row` (the empty text when it has none).
std::string_view rowText(const TavroSeznamTable &list, int32_t row, int32_t column);

// The row at `position` of the order of `column`, or -1 when either is invalid.
int32_t rowAt(const TavroSeznamTable &list, int32_t position, int32_t column);

}  // namespace tavro::lists
