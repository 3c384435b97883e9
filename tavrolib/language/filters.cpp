// Module C07: filtered texts, which begin with a hexadecimal code that a
// table's mask lets through or not.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "language/text_tables.h"

#include <cstring>
#include <string_view>

using namespace tavro::language;

namespace {

constexpr int kMinPrefixLength = 1;
constexpr int kMaxPrefixLength = 8;
constexpr uint32_t kPassAll = 0xFFFFFFFFu;
constexpr uint32_t kGroups[] = {0x1F, 0x1FFE0, 0xFF000000};

bool passes(uint32_t code, uint32_t mask, int32_t mode)
{
    if (mode != 1)
        return (code & mask) != 0;
    if (code == kPassAll)
        return true;
    for (uint32_t group : kGroups)
        if ((code & mask & group) == 0)
            return false;
    return true;
}

// The text of `number` after its code and separator when `mask` lets it
// through.
const char *filtered(const TextTable &table, int32_t number, int32_t mode, int32_t mask)
{
    const char *text = table.text(number);
    std::size_t prefix = static_cast<std::size_t>(table.prefixLength);
    if (!text || strnlen(text, prefix + 1) <= prefix)
        return nullptr;
    uint32_t code = tavro::text::hexToInt(std::string_view(text, prefix));
    return passes(code, static_cast<uint32_t>(mask), mode) ? text + prefix + 1 : nullptr;
}

// How many characters of `candidate` match `wanted`: all of `wanted` when
// they are equal, with `prefix` the shorter of the two when the one begins
// with the other; 0 otherwise.
std::size_t matchLength(std::string_view wanted, std::string_view candidate, bool prefix)
{
    if (prefix) {
        std::size_t length = std::min(wanted.size(), candidate.size());
        return wanted.substr(0, length) == candidate.substr(0, length) ? length : 0;
    }
    return wanted == candidate ? wanted.size() : 0;
}

}  // namespace

const char *C07_TxFiltered(int32_t number, int32_t mode, int32_t table)
{
    const TextTable *target = textTable(table);
    return target ? filtered(*target, number, mode, target->filterMask) : nullptr;
}

int32_t C07_SetFiltering(int32_t mask, int32_t prefixLength, int32_t table)
{
    TextTable *target = textTable(table);
    if (!target)
        return 0;
    target->filterMask = mask;
    if (prefixLength >= kMinPrefixLength && prefixLength <= kMaxPrefixLength)
        target->prefixLength = prefixLength;
    return target->filterMask;
}

int32_t _C07_GetSetFilterMask(int32_t mask, int32_t table)
{
    TextTable *target = textTable(table);
    if (!target)
        return 0;
    if (mask != 0)
        target->filterMask = mask;
    return target->filterMask;
}

int32_t C07_FindIndexOf(const char *text, int32_t from, int32_t to, int32_t *length, TavroBool prefixMatch,
                        int32_t mask, int32_t mode, int32_t table)
{
    if (length)
        *length = 0;
    const TextTable *target = textTable(table);
    if (!target)
        return 0;
    std::string_view wanted = tavro::text::view(text);
    // Numbers without a slot have no text, so the search ends with the slots.
    int64_t end = target->end();
    if (to > 0)
        end = std::min<int64_t>(end, to);
    int32_t best = 0;
    std::size_t bestLength = 0;
    for (int32_t number = std::max(from, 1); number < end; ++number) {
        const char *candidate = mask != 0 ? filtered(*target, number, mode, mask) : target->text(number);
        if (!candidate)
            continue;
        std::size_t matched = matchLength(wanted, candidate, prefixMatch & 1);
        if (matched > bestLength) {
            best = number;
            bestLength = matched;
        }
    }
    if (length)
        *length = static_cast<int32_t>(bestLength);
    return best;
}
