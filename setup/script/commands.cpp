// The merged, sorted table of the general commands and the helpers the
// command files share.
#include "commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c11_shell.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstring>
#include <strings.h>

namespace tavro::setup::commands {

namespace {

// Capacity of the merged table: the constructor stops storing once 160 entries are held, so any
// later command in family order is left out and `find` cannot return it.
constexpr size_t kTableMax = 160;

// Holds pointers into the family arrays rather than copies, so it relies on those arrays living as
// long as the table; only the first `count` slots are used.
struct Table {
    std::array<const Command *, kTableMax> entries{};
    size_t count = 0;

    Table()
    {
        // Families are walked in this fixed order; the order only matters for which entries are
        // dropped at the capacity limit, since everything is sorted afterwards.
        for (auto family : {textCommands(), fileCommands(), settingsCommands(), programCommands(), windowCommands()})
            for (const Command &command : family)
                if (count < kTableMax)
                    entries[count++] = &command;
        // Sorting by byte-wise `strcmp` is required because `find` compares names the same way;
        // names that differ only in letter case sort apart and never match each other.
        std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const Command *a, const Command *b) { return std::strcmp(a->name, b->name) < 0; });
    }
};

const Table &table()
{
    // A function-local static is built on the first call, so the family arrays are only read once
    // a command is first looked up.
    static const Table instance;
    return instance;
}

}  // namespace

const Command *find(const char *name)
{
    const Table &t = table();
    // Binary search over the half-open range [low, high) of the sorted pointers; an empty table
    // returns null at once.
    size_t low = 0, high = t.count;
    while (low < high) {
        size_t middle = (low + high) / 2;
        int order = std::strcmp(t.entries[middle]->name, name);
        if (order == 0)
            return t.entries[middle];
        // The middle entry sorts before `name`, so the match can only lie above it.
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

// Example: dst "abcdef", max 4, src "xy": dst is first cut to "abcd", the room left is 0, so
// nothing is added and 4 is returned.
int32_t addString(char *dst, const char *src, int32_t max, bool clear)
{
    if (!dst)
        return 0;
    if (clear)
        dst[0] = 0;
    size_t length = std::strlen(dst);
    // The cut is applied even when `src` is null, so a call with no source still shortens `dst` to
    // `max`.
    if (max >= 0 && length > static_cast<size_t>(max)) {
        dst[max] = 0;
        length = static_cast<size_t>(max);
    }
    if (!src)
        return static_cast<int32_t>(length);
    size_t add = std::strlen(src);
    // Example: max 10, dst of length 7, src of length 5: only 3 characters are added and 10 is
    // returned.
    if (max >= 0 && length + add > static_cast<size_t>(max))
        add = static_cast<size_t>(max) - length;
    // `memmove` rather than `memcpy` because `src` may point inside `dst`.
    std::memmove(dst + length, src, add);
    dst[length + add] = 0;
    return static_cast<int32_t>(length + add);
}

int32_t copyMax(char *dst, const char *src, int32_t max)
{
    if (!dst || max < 0)
        return 0;
    // `strnlen` reads at most `max` characters of `src`, so a longer source is cut there; a null
    // source leaves `dst` empty.
    size_t length = src ? strnlen(src, static_cast<size_t>(max)) : 0;
    // When `dst` and `src` are the same buffer the copy is skipped and only the terminator is
    // written, which cuts the text in place.
    if (length > 0 && dst != src)
        std::memmove(dst, src, length);
    dst[length] = 0;
    return static_cast<int32_t>(length);
}

// Example with capacity 255: argument 100 gives 100, 300 gives 255, -1 gives 255, and no argument
// gives 255.
int32_t limitArg(const Script &script, int32_t n, int32_t capacity)
{
    if (!script.hasArg(n))
        return capacity;
    int32_t given = script.argInt(n);
    return given >= 0 && given < capacity ? given : capacity;
}

bool registryKey(const char *text, uintptr_t *root, const char **path)
{
    static const struct {
        const char *name;
        uintptr_t root;
    } kRoots[] = {{"HKEY_CLASSES_ROOT", 0x80000000u},
                  {"HKEY_CURRENT_USER", 0x80000001u},
                  {"HKEY_LOCAL_MACHINE", 0x80000002u},
                  {"HKEY_USERS", 0x80000003u},
                  {"HKEY_CURRENT_CONFIG", 0x80000005u}};
    // An empty text matches no root.
    size_t length = std::strlen(text);
    if (length == 0)
        return false;
    for (const auto &r : kRoots) {
        size_t rootLength = std::strlen(r.name);
        // Case-insensitive, and only over the shorter of the two lengths, so "hkey_users\Software"
        // matches HKEY_USERS.
        if (strncasecmp(text, r.name, std::min(length, rootLength)) != 0)
            continue;
        *root = r.root;
        *path = length > rootLength ? text + rootLength + 1 : text + length;
        return true;
    }
    return false;
}

// The common folder is used only when the first lookup returns a non-empty text that exists as a
// folder; otherwise the second lookup is returned as is, which may be null.
const char *startupFolder(bool common)
{
    if (common) {
        const char *folder = C11_GetSpecialFolders(5004);
        if (folder && *folder && C00_FindFileFolder(folder, 1))
            return folder;
    }
    return C11_GetSpecialFolders(1004);
}

}  // namespace tavro::setup::commands
