/*
 * Keeps the ten text tables in one Lasting array. textTable hands out a table by index. allocate
 * sizes a table's store and slots, put fills a slot with a copied text, and text reads a slot
 * back.
 */
#include "language/text_tables.h"
#include "platform/lasting.h"

#include <algorithm>
#include <array>
#include <new>

namespace tavro::language {

namespace {

// Extra characters and slots beyond the requested sizes, added by allocate.
constexpr int64_t kStoreSpare = 50;
constexpr int64_t kSlotSpare = 10;

std::array<TextTable, kTableCount> &tables()
{
    static tavro::platform::Lasting<std::array<TextTable, kTableCount>> all;
    return *all;
}

}  // namespace

void TextTable::free()
{
    allocated = false;
    ready = false;
    store.release();
    slots = {};
    recordCount = 0;
}

// For example, allocate(1000, 200) makes a 1050-character store and 210 null slots. A length or
// count of 0 fails and leaves the table free.
bool TextTable::allocate(int64_t length, int64_t count)
{
    free();
    if (length < 1 || count < 1 || length > kMaxStoreLength || count > kMaxSlots)
        return false;
    try {
        if (!store.make(static_cast<std::size_t>(length + kStoreSpare)))
            return false;
        // assign may throw bad_alloc. The catch frees the store made just before, so the table
        // never ends up half allocated.
        slots.assign(static_cast<std::size_t>(count + kSlotSpare), nullptr);
    } catch (const std::bad_alloc &) {
        free();
        return false;
    }
    allocated = true;
    ready = true;
    return true;
}

// Unlike free, keeps the memory, and the allocated and ready flags stay as they were.
void TextTable::empty()
{
    store.empty();
    std::fill(slots.begin(), slots.end(), nullptr);
}

// The text goes into `into`, which can be a store other than the table's own, such as the language
// state's overrides. The slot is changed only when the copy succeeded.
bool TextTable::put(int32_t number, std::string_view text, TextStore &into)
{
    if (number < 0 || static_cast<std::size_t>(number) >= slots.size())
        return false;
    const char *stored = into.add(text);
    if (stored)
        slots[static_cast<std::size_t>(number)] = stored;
    return stored != nullptr;
}

// For example, a record count of 300 with 210 slots gives 210.
int64_t TextTable::end() const
{
    return std::min<int64_t>(recordCount, static_cast<int64_t>(slots.size()));
}

const char *TextTable::text(int32_t number) const
{
    // Number 0 never has a text, and neither does any number at or above the record count, even
    // when a slot exists.
    if (!ready || number <= 0 || number >= recordCount || static_cast<std::size_t>(number) >= slots.size())
        return nullptr;
    return slots[static_cast<std::size_t>(number)];
}

TextTable *textTable(int32_t index)
{
    return index >= 0 && index < kTableCount ? &tables()[static_cast<std::size_t>(index)] : nullptr;
}

// Replacing each table with a fresh one also restores the default header length, filter mask and
// prefix length.
void resetTextTables()
{
    for (TextTable &table : tables())
        table = TextTable{};
}

void freeTextTables()
{
    for (TextTable &table : tables())
        table.free();
}

}  // namespace tavro::language
