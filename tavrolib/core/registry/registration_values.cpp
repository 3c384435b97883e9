// Reading, writing and deleting single registration values.
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/registry/registration.h"
#include "core/registry/access.h"
#include "core/registry/value.h"
#include "core/frame/hooks.h"

#include <cstdlib>
#include <optional>

using namespace tavro::registry;
using tavro::text::view;

namespace {

// The order is the search order: for a fixed code with several place bits set, slotOf takes the
// first listed place.
constexpr int32_t kPlaces[] = {TAVRO_REG_PRODUCT, TAVRO_REG_SHARED, TAVRO_REG_SERVICE, TAVRO_REG_UNINSTALL};

// The values that `which` names with a fixed name. A null name stands for
// the program's value name (programValueName).
struct FixedValue {
    int32_t which;
    const char *name;
};

// An entry whose name is null is resolved through programValueName for the current registration.
// The caller's name argument is ignored for every code in this table.
constexpr FixedValue kFixedValues[] = {
    {0x18001, "UninstallString"}, {0x18002, "DisplayName"}, {0x18003, "HelpLink"}, {0x18004, "Publisher"},
    {0x200001, "installed"},      {0x208002, "exepath"},    {0x208003, "dbpath"},  {0x408001, ""},
    {0x808001, ""},               {0x408002, nullptr},      {0x808002, nullptr},
};

// The key path is below HKEY_LOCAL_MACHINE. The text flag decides whether the value is handled as
// a string or as a 32-bit number.
struct Slot {
    std::string key;
    std::string name;
    bool text;
};

std::string keyOf(int32_t place, const Registration &r)
{
    switch (place) {
    case TAVRO_REG_PRODUCT: return productKey(r);
    case TAVRO_REG_SHARED: return sharedKey(r);
    case TAVRO_REG_SERVICE: return serviceKey(r);
    default: return uninstallKey(r);
    }
}

// A code equal to a bare place, with or without TAVRO_REG_TEXT, uses the caller's name. Any other
// code must match a table entry exactly. A code that matches neither gives nullopt, and the call
// fails.
std::optional<Slot> slotOf(int32_t which, const char *name, const Registration &r)
{
    for (int32_t place : kPlaces)
        if (which == place || which == (place | TAVRO_REG_TEXT))
            return Slot{keyOf(place, r), std::string(view(name)), (which & TAVRO_REG_TEXT) != 0};
    for (const FixedValue &fixed : kFixedValues) {
        if (which != fixed.which)
            continue;
        for (int32_t place : kPlaces)
            if (which & place)
                return Slot{keyOf(place, r), fixed.name ? fixed.name : programValueName(r), (which & TAVRO_REG_TEXT) != 0};
    }
    return std::nullopt;
}

// A size below 1 gives zero capacity. For a text slot the result tells whether the value exists.
// For a number slot its decimal text is also copied out: a stored 0xFFFFFFFF yields "-1" and
// *number -1. *number is written only when a number was found and the pointer is not null.
bool readSlot(const Slot &slot, char *text, int32_t size, int32_t *number)
{
    std::size_t capacity = size < 1 ? 0 : static_cast<std::size_t>(size);
    const Value *value = storedValue(TAVRO_HKEY_LOCAL_MACHINE, slot.key, slot.name);
    if (slot.text) {
        copyOut(value ? readableData(*value) : std::string(), text, capacity);
        return value != nullptr;
    }
    std::optional<uint32_t> found = value ? numberOf(*value) : std::nullopt;
    copyOut(found ? std::to_string(static_cast<int32_t>(*found)) : std::string(), text, capacity);
    if (found && number)
        *number = static_cast<int32_t>(*found);
    return found.has_value();
}

// A text slot prefers text and formats the number in decimal only when text is null. A number slot
// prefers the number, otherwise it parses text with strtol: "42abc" stores 42, "abc" stores 0.
// With both null nothing is written and the result is false.
bool writeSlot(const Slot &slot, const char *text, const int32_t *number)
{
    std::optional<Value> value;
    if (slot.text && (text || number))
        value = textValue(wide(text ? std::string(text) : std::to_string(*number)));
    else if (!slot.text && (text || number))
        value = numberValue(static_cast<uint32_t>(number ? *number : static_cast<int32_t>(std::strtol(text, nullptr, 10))));
    if (!value)
        return false;
    tavro::hooks::forbiddenWriteWarning(slot.key, "SetDelReg", TAVRO_HKEY_LOCAL_MACHINE);
    return storeValue(TAVRO_HKEY_LOCAL_MACHINE, slot.key, slot.name, *value);
}

// Removes the key only when it exists and has no subkeys, because removeKey would drop the whole
// subtree. updateHive skips writing when the change returns false, so a missing or non-empty key
// gives false with the file left untouched.
bool deleteKey(const Slot &slot)
{
    tavro::hooks::forbiddenWriteWarning(slot.key, "SetDelReg", TAVRO_HKEY_LOCAL_MACHINE);
    bool removed = false;
    std::u16string path = wide(slot.key);
    bool written = updateHive(Hive::Machine, [&](Key &hive) {
        const Key *key = findKey(hive, path);
        removed = key && key->children().empty() && removeKey(hive, path);
        return removed;
    });
    return written && removed;
}

}  // namespace

// Company and product fall back to the stored defaults; when either stays empty the call fails
// before any key is named.
TAVRO_API TavroBool C17_GetSetDelRegister(int32_t operation, int32_t which, const char *name, char *text,
                                          int32_t size, int32_t *number, const char *company, intptr_t,
                                          const char *product, intptr_t)
{
    Registration r = withDefaults(company, nullptr, product, nullptr);
    std::optional<Slot> slot = r.company.empty() || r.product.empty() ? std::nullopt : slotOf(which, name, r);
    if (!slot)
        return 0;
    switch (operation) {
    case TAVRO_REG_READ: return readSlot(*slot, text, size, number);
    case TAVRO_REG_WRITE: return writeSlot(*slot, text, number);
    // Deleting requires an empty name and removes the slot's whole key, never a single value.
    case TAVRO_REG_DELETE: return view(name).empty() && deleteKey(*slot);
    default: return 0;
    }
}
