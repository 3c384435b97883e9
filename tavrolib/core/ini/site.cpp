/*
 * Reads site settings from the INI files of the site folder and places them below the registry.
 * siteValue parses every site file on each call, converting its text with fromSystem, and keeps
 * the value from the last file that has the key. layeredText and layeredNumber first ask the
 * current user's registry key, then the machine's, and only then the site files. Without a site
 * folder there is no site value.
 */
#include "core/ini/site.h"

#include "core/ini/document.h"
#include "platform/folder_entries.h"
#include "platform/places.h"
#include "platform/read_file.h"
#include "platform/system_text.h"
#include "tavrolib/c17_registry.h"

#include <charconv>
#include <vector>

namespace tavro::ini {

namespace {

// The site files in the order they are read: the later one wins.
std::vector<std::string> siteFiles()
{
    const std::string folder = siteFolder();
    std::vector<std::string> files{folder + "site.ini"};
    // Only entries that are not folders and are longer than ".ini" with that ending count, so a
    // file named just ".ini" is skipped; the files follow the order that folderEntries returns.
    if (const auto entries = platform::folderEntries(folder + "site.d"))
        for (const platform::FolderEntry &entry : *entries)
            if (!entry.folder && entry.name.size() > 4 && entry.name.ends_with(".ini"))
                files.push_back(folder + "site.d/" + entry.name);
    return files;
}

// Unlike ini::unquoted, this removes double quotes only.
std::string unquoted(const std::string &value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string siteFolder()
{
    const std::string etc = platform::specialFolder(1);
    return etc.empty() ? std::string() : etc + "tavro/";
}

std::optional<std::string> siteValue(std::string_view section, std::string_view key)
{
    if (siteFolder().empty())
        return std::nullopt;
    std::optional<std::string> found;
    for (const std::string &file : siteFiles()) {
        // Names and values as UTF-8 text, compared and returned as the
        // library's texts.
        const Document document = Document::parse(platform::fromSystem(platform::readWholeFile(file)));
        if (const std::string *value = document.find(section, key))
            found = unquoted(*value);
    }
    return found;
}

std::optional<std::string> layeredText(const char *keyPath, const char *name, std::string_view siteSection)
{
    // The current user's value comes before the machine's; the first root that has one wins.
    for (TavroRegRoot root : {TAVRO_HKEY_CURRENT_USER, TAVRO_HKEY_LOCAL_MACHINE}) {
        char value[1024] = {};
        if (C17_GetRegistryItemStr(root, keyPath, name, value, sizeof value))
            return std::string(value);
    }
    return siteValue(siteSection, name);
}

std::optional<uint32_t> layeredNumber(const char *keyPath, const char *name, std::string_view siteSection)
{
    for (TavroRegRoot root : {TAVRO_HKEY_CURRENT_USER, TAVRO_HKEY_LOCAL_MACHINE}) {
        TavroBool found = 0;
        const uint32_t value = C17_GetRegistryItemDWord(root, keyPath, name, &found);
        if (found)
            return value;
    }
    const std::optional<std::string> text = siteValue(siteSection, name);
    uint32_t value = 0;
    if (!text || text->empty())
        return std::nullopt;
    // from_chars into an unsigned type takes digits only, so "+5", "-5", " 5" and anything above
    // 4294967295 count as no value.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

}  // namespace tavro::ini
