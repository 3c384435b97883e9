// Fuzzes the shortcut readers: Windows .lnk files and desktop entries. Any
// bytes give texts or nothing, never a fault; a .lnk text is never longer
// than the file could hold, and a desktop entry written from the texts read
// reads back the same.
#include "workplace/shell/shortcut_texts.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tavro::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (auto link = readWindowsLink(bytes)) {
        for (const std::string *text : {&link->target, &link->workingFolder, &link->description,
                                        &link->iconFile, &link->arguments})
            if (text->size() > size)
                std::abort();
    }
    if (auto entry = readDesktopEntry(bytes)) {
        auto again = readDesktopEntry(writeDesktopEntry("n", *entry));
        if (!again || again->target != entry->target || again->arguments != entry->arguments ||
            again->workingFolder != entry->workingFolder ||
            again->description != entry->description || again->iconFile != entry->iconFile)
            std::abort();
    }
    return 0;
}
