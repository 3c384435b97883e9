// The ten text tables of module C07. Table 0 holds the program's own texts,
// the others the texts of further source files.
#pragma once

#include "language/mls_format.h"
#include "language/text_store.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavro::language {

inline constexpr int32_t kTableCount = 10;
inline constexpr int kDefaultPrefixLength = 8;

// Limits that keep a bad file or argument from allocating without bound:
// at most this many text numbers and characters per table.
inline constexpr int64_t kMaxSlots = 1 << 20;
inline constexpr int64_t kMaxStoreLength = 64 << 20;

struct TextTable {
    bool allocated = false;
    bool ready = false;
    TextStore store;
    std::vector<const char *> slots;  // the text of each number; null: none
    int32_t recordCount = 0;
    int headerLength = mls::kDefaultHeaderLength;
    int32_t filterMask = -1;
    int prefixLength = kDefaultPrefixLength;

    // Releases store and slots; the table is no longer allocated or ready.
    void free();

    // A store of `length` + 50 characters and `count` + 10 empty slots.
    // False, and the table stays free, for sizes beyond the limits or when
    // the memory is not there.
    bool allocate(int64_t length, int64_t count);

    // Empties the store and every slot.
    void empty();

    // Slot `number` gets `text` (copied into `store`); false when the number
    // has no slot or the text does not fit.
    bool put(int32_t number, std::string_view text, TextStore &into);

    // The numbers below this have a slot and may have a text: the record
    // count cut to the slots.
    int64_t end() const;

    // The text of `number`; null unless the table is ready, the number lies
    // between 0 and the record count (both excluded) and has a text.
    const char *text(int32_t number) const;
};

// Table `index`, or null when the index names none.
TextTable *textTable(int32_t index);

// Every table free, with the default header length and filter.
void resetTextTables();

// Every table free; header lengths and filters stay.
void freeTextTables();

}  // namespace tavro::language
