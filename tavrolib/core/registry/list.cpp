// Module C00: the values of a registry key as lines of text.
#include "tavrolib/c00_system.h"

#include "core/text/ansi.h"
#include "core/text/codepage.h"
#include "core/registry/access.h"
#include "core/registry/value.h"
#include "core/text/out.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace tavro;

namespace {

constexpr const char *kTypeNames[] = {"NONE", "SZ",   "EXPAND_SZ", "BINARY",       "DWORD",
                                      "DWORD_BE", "LINK", "MULTI_SZ",  "RESOURCE_LIST"};

std::string typeName(uint32_t type)
{
    return type < std::size(kTypeNames) ? kTypeNames[type] : std::to_string(type);
}

bool isText(uint32_t type)
{
    return type == registry::kText || type == registry::kExpandText || type == registry::kMultiText;
}

// Texts as they are (the texts of a multi-text separated by blanks),
// numbers as "%d [0x%08X]", other data as hexadecimal bytes.
std::string valueText(const registry::Value &value)
{
    std::string data = registry::readableData(value);
    if (isText(value.type)) {
        for (char &c : data)
            if (c == '\0')
                c = ' ';
        return data;
    }
    char text[32];
    if (auto number = registry::numberOf(value); number && value.type == registry::kNumber) {
        std::snprintf(text, sizeof text, "%d [0x%08X]", static_cast<int32_t>(*number), *number);
        return text;
    }
    std::string hex;
    for (unsigned char c : data) {
        std::snprintf(text, sizeof text, hex.empty() ? "%02X" : " %02X", c);
        hex += text;
    }
    return hex;
}

// `text` padded with blanks to `width` (never cut).
std::string padded(std::string text, int32_t width)
{
    if (text.size() < static_cast<std::size_t>(width))
        text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

}  // namespace

int32_t C00_GetRegistryItemList(uintptr_t root, const char *key, char *out, int32_t max, const char *prefix,
                                int32_t nameWidth, int32_t typeWidth, int32_t valueWidth)
{
    const registry::Key *stored = registry::storedKey(root, text::view(key));
    if (out)
        text::copyOut("", out, max, 0);
    if (!stored)
        return 0;
    // Nothing beyond the output's capacity is ever seen, so no column is
    // padded wider than that (a huge width would only cost memory).
    const int32_t widest = out ? std::max(max, 0) : 0;
    nameWidth = std::min(nameWidth, widest);
    typeWidth = std::min(typeWidth, widest);
    valueWidth = std::min(valueWidth, widest);
    std::string list;
    for (const registry::NamedValue &entry : stored->values()) {
        list += text::view(prefix);
        if (nameWidth > 0)
            list += padded(core::fromUtf16(entry.name), nameWidth);
        if (typeWidth > 0)
            list += padded(typeName(entry.value.type), typeWidth);
        if (valueWidth > 0)
            list += valueText(entry.value).substr(0, static_cast<std::size_t>(valueWidth));
        list += "\r\n";
    }
    if (out)
        text::copyOut(list, out, max, list.size());
    return static_cast<int32_t>(stored->values().size());
}
