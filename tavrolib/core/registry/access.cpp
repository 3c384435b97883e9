/*
 * Bridges the library's 8-bit names and paths to the UTF-16 registry store. placeOf maps a root
 * and path to a hive and a path inside it. Reads take the hive as readHive returns it and search
 * it with findKey. Writes happen inside an updateHive callback, which creates missing keys and
 * sets the value there.
 */
#include "core/registry/access.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <cstring>

namespace tavro::registry {

std::u16string wide(std::string_view text)
{
    // Empty texts skip the code page conversion.
    return text.empty() ? std::u16string() : core::toUtf16(text);
}

const Key *storedKey(uintptr_t root, std::string_view path)
{
    std::optional<Place> place = placeOf(root, wide(path));
    // Null both for a root that placeOf does not map and for a key that is missing.
    return place ? findKey(readHive(place->hive), place->path) : nullptr;
}

const Value *storedValue(uintptr_t root, std::string_view path, std::string_view name)
{
    const Key *key = storedKey(root, path);
    return key ? key->value(wide(name)) : nullptr;
}

bool storeValue(uintptr_t root, std::string_view path, std::string_view name, const Value &value)
{
    std::optional<Place> place = placeOf(root, wide(path));
    if (!place)
        return false;
    std::u16string valueName = wide(name);
    bool stored = false;
    bool written = updateHive(place->hive, [&](Key &hive) {
        const Key *existing = findKey(hive, place->path);
        const Value *old = existing ? existing->value(valueName) : nullptr;
        // An equal value already stored counts as stored, but the callback reports no change.
        if (old && *old == value) {
            stored = true;
            return false;
        }
        // The name is checked before createKey, so a refused name creates no key.
        if (!validValueName(valueName))
            return false;
        Key *key = createKey(hive, place->path);
        stored = key && key->setValue(valueName, value);
        return stored;
    });
    return written && stored;
}

void copyOut(std::string_view data, char *out, std::size_t size)
{
    if (!out || size == 0)
        return;
    // One byte is kept for the terminator. For example, with a size of 4, "hello" becomes "hel".
    std::size_t n = std::min(data.size(), size - 1);
    if (n > 0)
        std::memcpy(out, data.data(), n);
    out[n] = '\0';
}

}  // namespace tavro::registry
