/*
 * Finds the version block of a named file, or of the running executable when no name is given, and
 * reads one string from it. The string table is chosen from the block's first translation entry
 * or, when the block has none, from the user's default language with code page 04B0.
 */
#include "core/version/lookup.h"

#include "core/text/codepage.h"
#include "core/system/user_language.h"
#include "platform/self.h"
#include "platform/version_resource.h"

#include <cstdio>

namespace tavro::core {

VersionInfo versionOfFile(const char *file)
{
    std::string path = file && *file ? std::string(file) : platform::executablePath();
    return VersionInfo(platform::readVersionResource(path));
}

std::optional<std::u16string> versionString(const VersionInfo &info, std::string_view name)
{
    char table[9];
    // The language comes first and the code page second: a translation 0x04B00409 gives the table
    // "040904B0". Nine bytes hold the eight hex digits and the terminating zero.
    if (auto translation = info.firstTranslation())
        std::snprintf(table, sizeof table, "%04X%04X", *translation & 0xFFFF, *translation >> 16);
    else
        std::snprintf(table, sizeof table, "%04X04B0", userDefaultLanguageId());
    return info.text(u"\\StringFileInfo\\" + toUtf16(table) + u"\\" + toUtf16(name));
}

}  // namespace tavro::core
