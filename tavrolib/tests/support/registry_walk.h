// The whole registry store as lines of text, for tests that compare it
// before and after a change.
#pragma once

#include "tavrolib/c17_registry.h"

#include <string>
#include <vector>

namespace tavro::test {

// Every key below `path` of `root` as a line "KEY", every value as a line
// "KEY\NAME=TEXT|NUMBER", the keys depth first in the store's order.
inline void walkRegistry(TavroRegRoot root, const std::string &path, std::vector<std::string> &lines)
{
    char name[4096];
    const int32_t values = C17_GetRegistryItemNameFromMask(root, path.c_str(), "*", 1, nullptr, 0, -1);
    for (int32_t i = 0; i < values; ++i) {
        C17_GetRegistryItemNameFromMask(root, path.c_str(), "*", 1, name, sizeof name, i);
        const char *text = C17_GetRegistryItemStr(root, path.c_str(), name, nullptr, 0);
        const uint32_t number = C17_GetRegistryItemDWord(root, path.c_str(), name, nullptr);
        lines.push_back(path + "\\" + name + "=" + (text ? text : "") + "|" + std::to_string(number));
    }
    const int32_t keys = C17_GetRegistryItemNameFromMask(root, path.c_str(), "*", 0, nullptr, 0, -1);
    for (int32_t i = 0; i < keys; ++i) {
        C17_GetRegistryItemNameFromMask(root, path.c_str(), "*", 0, name, sizeof name, i);
        const std::string key = path.empty() ? std::string(name) : path + "\\" + name;
        lines.push_back(key);
        walkRegistry(root, key, lines);
    }
}

// The machine's and the user's keys of the store.
inline std::vector<std::string> registryStore()
{
    std::vector<std::string> lines;
    walkRegistry(TAVRO_HKEY_LOCAL_MACHINE, "", lines);
    lines.push_back("-- user --");
    walkRegistry(TAVRO_HKEY_CURRENT_USER, "", lines);
    return lines;
}

}  // namespace tavro::test
