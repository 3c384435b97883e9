// Module C13: the Seznam, a table of rows of texts sorted per column.
#include "core/lists/seznam.h"

#include "core/text/codepage.h"
#include "core/text/ansi.h"
#include "platform/collation.h"
#include "tavrolib/c00_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

using namespace tavro;

namespace {

// The store gets this many bytes beyond the caller's textBytes.
constexpr std::size_t kStoreSpare = 20;

using RowTexts = std::array<const char *, C13_MAX_COLUMNS>;

// Each UTF-16 unit is widened on its own, so a surrogate pair stays two separate units in the key.
std::u32string collationForm(std::string_view text)
{
    std::u16string wide = core::toUtf16(text);
    return std::u32string(wide.begin(), wide.end());
}

// Whether the texts fit: the list has a free row, the row is not all empty
// and the store has room.
bool fits(const TavroSeznamTable &list, const RowTexts &texts)
{
    if (list.rows >= list.maxRows)
        return false;
    std::size_t needed = 0;
    for (int32_t c = 0; c < list.columns; ++c)
        if (texts[static_cast<std::size_t>(c)] && *texts[static_cast<std::size_t>(c)])
            needed += std::strlen(texts[static_cast<std::size_t>(c)]) + 1;
    // A row of only null or empty texts needs 0 bytes and is refused. Texts "ab", null, "c" need 3
    // + 2 = 5 bytes, counting the NULs.
    return needed > 0 && needed <= list.storeSize - list.storeUsed;
}

// Stores the row's texts; its number.
int32_t storeRow(TavroSeznamTable &list, const RowTexts &texts)
{
    // offsets holds columns entries per row, at row * columns + column, with -1 for an empty cell;
    // the row number is the count of rows before it.
    int32_t row = list.rows;
    for (int32_t c = 0; c < list.columns; ++c) {
        const char *text = texts[static_cast<std::size_t>(c)];
        if (!text || !*text) {
            list.offsets.push_back(-1);
            continue;
        }
        std::size_t length = std::strlen(text);
        std::memcpy(list.store.get() + list.storeUsed, text, length + 1);
        list.offsets.push_back(static_cast<int64_t>(list.storeUsed));
        list.storeUsed += length + 1;
    }
    ++list.rows;
    return row;
}

// Sorts the rows below the fixed ones in every column's order. A stable
// sort keeps rows of equal texts in the order they came, as an exchange
// sort that swaps only greater neighbours does.
void sortColumns(TavroSeznamTable &list)
{
    for (int32_t c = 0; c < list.columns; ++c) {
        std::vector<int32_t> &order = list.orders[static_cast<std::size_t>(c)];
        // Keys are rebuilt for every row on each insertion, so adding n rows one by one does n
        // full sorts.
        std::vector<std::u32string> keys(static_cast<std::size_t>(list.rows));
        for (int32_t r = 0; r < list.rows; ++r)
            keys[static_cast<std::size_t>(r)] = collationForm(lists::rowText(list, r, c));
        // The first fixedRows positions of each order are not sorted and keep their place at the
        // top.
        std::stable_sort(order.begin() + list.fixedRows, order.end(), [&](int32_t a, int32_t b) {
            return platform::collateNoCase(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]) < 0;
        });
    }
}

bool addRow(TavroSeznam *handle, const RowTexts &texts, bool first)
{
    if (!handle || !*handle)
        return false;
    TavroSeznamTable &list = **handle;
    if (!fits(list, texts))
        return false;
    int32_t row = storeRow(list, texts);
    for (auto &order : list.orders) {
        // Every column's order gets the new row. A first row goes to the front, so fixed rows show
        // the newest first: inserting A and then B gives B, A.
        if (first)
            order.insert(order.begin(), row);
        else
            order.push_back(row);
    }
    if (first)
        ++list.fixedRows;
    else
        sortColumns(list);
    return true;
}

}  // namespace

namespace tavro::lists {

std::string_view rowText(const TavroSeznamTable &list, int32_t row, int32_t column)
{
    if (row < 0 || row >= list.rows || column < 0 || column >= list.columns)
        return {};
    int64_t offset = list.offsets[static_cast<std::size_t>(row) * static_cast<std::size_t>(list.columns) +
                                  static_cast<std::size_t>(column)];
    // A -1 offset, or one past the used store, reads as an empty text; otherwise the view points
    // into the store and ends at a NUL, so data() works as a C string.
    if (offset < 0 || static_cast<std::size_t>(offset) >= list.storeUsed)
        return {};
    return list.store.get() + offset;
}

int32_t rowAt(const TavroSeznamTable &list, int32_t position, int32_t column)
{
    if (position < 0 || position >= list.rows || column < 0 || column >= list.columns)
        return -1;
    // Turns a position in the column's sort order into a row number; -1 when out of range, which
    // rowText then reads as empty.
    return list.orders[static_cast<std::size_t>(column)][static_cast<std::size_t>(position)];
}

}  // namespace tavro::lists

int32_t C13_SeznamCreate(TavroSeznam *list, int32_t maxRows, int32_t columns, int32_t textBytes)
{
    if (!list)
        return 0;
    // Any table the handle already holds is deleted before the new one is made.
    C13_SeznamDelete(list);
    if (columns <= 0)
        return 0;
    auto made = std::make_unique<TavroSeznamTable>();
    // A negative maxRows becomes 0, so no row ever fits; columns is capped at C13_MAX_COLUMNS.
    made->maxRows = std::max(maxRows, 0);
    made->columns = std::min(columns, C13_MAX_COLUMNS);
    made->storeSize = static_cast<std::size_t>(std::max(textBytes, 0)) + kStoreSpare;
    made->store.reset(new (std::nothrow) char[made->storeSize]);
    if (!made->store)
        return 0;
    made->orders.resize(static_cast<std::size_t>(made->columns));
    *list = made.release();
    return 0;
}

TavroSeznam C13_SeznamDelete(TavroSeznam *list)
{
    if (list) {
        delete *list;
        *list = nullptr;
    }
    return nullptr;
}

TavroBool C13_AddRowTexts(TavroSeznam *list, const char *text0, const char *text1, const char *text2,
                          const char *text3, const char *text4, const char *text5, const char *text6,
                          const char *text7, const char *text8, const char *text9)
{
    // A tenth text has no column: there are nine at most.
    (void)text9;
    // Only the first nine texts are used, and texts beyond the table's column count are ignored by
    // fits and storeRow.
    return addRow(list, {text0, text1, text2, text3, text4, text5, text6, text7, text8}, false) ? 1 : 0;
}

TavroBool C13_InsertFirstRowTexts(TavroSeznam *list, const char *text0, const char *text1, const char *text2,
                                  const char *text3, const char *text4, const char *text5, const char *text6,
                                  const char *text7, const char *text8, const char *text9)
{
    (void)text9;
    return addRow(list, {text0, text1, text2, text3, text4, text5, text6, text7, text8}, true) ? 1 : 0;
}

const char *C13_GetTextFrom(TavroSeznam *list, int32_t position, int32_t textColumn, int32_t orderColumn)
{
    if (!list || !*list)
        return "";
    // position counts in orderColumn's sort order and the text comes from textColumn, so one
    // column can order the rows while another supplies the text; a missing cell gives "".
    int32_t row = lists::rowAt(**list, position, orderColumn);
    std::string_view text = lists::rowText(**list, row, textColumn);
    return text.empty() ? "" : text.data();
}

int32_t C13_SearchTextIndex(TavroSeznam *list, const char *text, int32_t textColumn, int32_t orderColumn,
                            TavroBool restart, TavroBool equalLength, TavroBool exactCase)
{
    if (!list || !*list || !text)
        return -1;
    TavroSeznamTable &table = **list;
    if (textColumn < 0 || textColumn >= table.columns || orderColumn < 0 || orderColumn >= table.columns)
        return -1;
    // Only bit 0 of each flag counts. Without restart, the search continues after the last match:
    // a match at position 3 makes the next call start at 4.
    if ((restart & 1) || table.searchPosition < 0 || table.searchPosition > table.rows)
        table.searchPosition = 0;
    std::size_t length = std::strlen(text);
    for (int32_t position = table.searchPosition; position < table.rows; ++position) {
        std::string_view candidate = lists::rowText(table, lists::rowAt(table, position, orderColumn), textColumn);
        // An empty cell (a none row) is no match for a text.
        if (((equalLength & 1) && candidate.size() != length) || (candidate.empty() && length > 0))
            continue;
        std::string own(candidate);
        if (C00_CompareStrMax(own.c_str(), text, -1, exactCase & 1)) {
            table.searchPosition = position + 1;
            return position;
        }
    }
    // When no match is found, the next search starts again from the top.
    table.searchPosition = 0;
    return -1;
}

void C13_ClearAllTexts(TavroSeznam *list)
{
    if (!list || !*list)
        return;
    TavroSeznamTable &table = **list;
    // The store and the limits stay as they are; only the counts and orders are reset, so the
    // table can again take rows up to maxRows.
    table.storeUsed = 0;
    table.offsets.clear();
    for (auto &order : table.orders)
        order.clear();
    table.rows = 0;
    table.fixedRows = 0;
    table.searchPosition = 0;
}
