// Single values of the registry store and names found by a mask.
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/text/codepage.h"
#include "core/registry/name_mask.h"
#include "core/registry/access.h"
#include "core/registry/value.h"
#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"
#include "core/frame/hooks.h"

#include <cstdio>
#include <string>

using namespace tavro::registry;
using tavro::text::view;

namespace {

// Writes after the forbidden-write check; an empty path always fails.
TavroBool setItem(TavroRegRoot root, const char *path, const char *name, const Value &value)
{
    // An empty path returns before the warning hook, so nothing is warned about or stored.
    if (view(path).empty())
        return 0;
    // The hook's outcome is not checked; storeValue runs after it in every case.
    tavro::hooks::forbiddenWriteWarning(view(path), "SetReg", root);
    return storeValue(root, view(path), view(name), value);
}

}  // namespace

TAVRO_API TavroBool C17_SetRegistryItemStr(TavroRegRoot root, const char *path, const char *name, const char *text)
{
    // The text setters refuse an empty value name, so they cannot set a key's default value; the
    // number setter passes the name on unchecked.
    if (view(name).empty())
        return 0;
    // The code-page text is widened to UTF-16 and stored as kText with its terminating zero.
    return setItem(root, path, name, textValue(wide(view(text))));
}

TAVRO_API TavroBool C17_SetRegistryItemWStr(TavroRegRoot root, const char *path, const char *name,
                                            const char16_t *text)
{
    if (view(name).empty())
        return 0;
    return setItem(root, path, name, textValue(tavro::text::boundedView(text)));
}

TAVRO_API TavroBool C17_SetRegistryItemDWord(TavroRegRoot root, const char *path, const char *name, uint32_t number)
{
    return setItem(root, path, name, numberValue(number));
}

TAVRO_API const char *C17_GetRegistryItemStr(TavroRegRoot root, const char *path, const char *name, char *buffer,
                                             int32_t size)
{
    // This static buffer serves only callers that pass no buffer of their own.
    static tavro::ResultBuffer<779> result;
    const Value *value = storedValue(root, view(path), view(name));
    std::string data = value ? readableData(*value) : std::string();
    const char *out = buffer;
    if (buffer && size >= 1)
        copyOut(data, buffer, static_cast<std::size_t>(size));
    else
        out = result.setBytes(data.data(), data.size());
    // A missing value still writes an empty text into the caller's buffer, but the function
    // returns null.
    return value ? out : nullptr;
}

TAVRO_API uint32_t C17_GetRegistryItemDWord(TavroRegRoot root, const char *path, const char *name, TavroBool *found)
{
    const Value *value = storedValue(root, view(path), view(name));
    // A text value, or data longer than 4 bytes, reports found as false and returns 0, just as a
    // missing value does.
    std::optional<uint32_t> number = value ? numberOf(*value) : std::nullopt;
    if (found)
        *found = number.has_value();
    return number.value_or(0);
}

TAVRO_API int32_t C17_GetRegistryItemNameFromMask(TavroRegRoot root, const char *path, const char *mask,
                                                  TavroBool values, char *out, int32_t size, int32_t index)
{
    // A negative size means no limit; otherwise the capacity is one more than size, so size 10
    // gives 11.
    std::size_t capacity = size < 0 ? std::string::npos : static_cast<std::size_t>(size) + 1;
    // out is emptied first, so a missing key or an index beyond the matches leaves it empty.
    copyOut({}, out, capacity);
    const Key *key = storedKey(root, view(path));
    if (!key)
        return 0;
    int32_t count = 0;
    // count grows with each match up to and including the one at index. With three matches, index
    // 1 copies the second name and returns 2, while index 5 copies nothing and returns 3.
    auto consider = [&](const std::u16string &wideName) {
        std::string name = tavro::core::fromUtf16(wideName);
        if (!nameMatchesMask(view(mask), name))
            return false;
        if (count++ != index)
            return false;
        copyOut(name, out, capacity);
        return true;
    };
    // Values are visited in creation order, and sub-keys in the order of their folded names.
    if (values) {
        for (const NamedValue &value : key->values())
            if (consider(value.name))
                break;
    } else {
        for (const auto &entry : key->children())
            if (consider(entry.second->name()))
                break;
    }
    return count;
}

TAVRO_API const char *C17_GetRegistryControlSetPath(int32_t kind)
{
    static tavro::ResultBuffer<64> result;
    static const char *const selectors[] = {"Current", "Default", "Failed", "LastKnownGood"};
    // Kind 0 gives a fixed path without reading the store.
    if (kind == 0)
        return result.set("SYSTEM\\CurrentControlSet\\");
    if (kind < 1 || kind > 4)
        return result.set("");
    TavroBool found = 0;
    // For example, kind 4 reads LastKnownGood under SYSTEM\Select, and the number 2 yields
    // "SYSTEM\ControlSet002\".
    uint32_t number = C17_GetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, "SYSTEM\\Select", selectors[kind - 1], &found);
    if (!found)
        return result.set("");
    char path[40];
    std::snprintf(path, sizeof path, "SYSTEM\\ControlSet%03u\\", number);
    return result.set(path);
}
