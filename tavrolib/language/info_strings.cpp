// Module C07: descriptions of a program from its source file and from its
// language files.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "core/text/out.h"
#include "language/files.h"
#include "language/letters.h"
#include "language/state.h"
#include "language/lng_file.h"
#include "language/source_reader.h"
#include "platform/files.h"
#include "platform/local_path.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c04_paths.h"

#include <string>

using namespace tavro::language;
using tavro::text::view;

namespace {

// Only this many bytes from the start of the source file are read, so the description tags must
// lie within them.
constexpr std::size_t kMlsHead = 1024;

// One description to fill: the tag or key name, the caller's buffer (null means skipped) and the
// most that copyOut may write there.
struct Description {
    const char *name;
    char *out;
    int32_t max;
};

// The letter whose tag is looked for when `letter` has none.
char nextTagLetter(char letter)
{
    return letter == kEnglish ? '@' : nearestLanguage(letter);
}

char letterOrCurrent(char letter)
{
    return letter == kDefaultLanguage ? languageState().letter : letter;
}

}  // namespace

TavroBool C07_GetMlsFileInfoStrings(const char *source, char kind, char letter, char *rec, char *app, char *icon)
{
    // An empty source means the program's own .mls file.
    std::string file(view(source).empty() ? view(C04_GetApplicationFileName("mls", 1)) : view(source));
    std::optional<std::string> head = readDecoded(file, kMlsHead, true);
    if (!head)
        return 0;
    letter = letterOrCurrent(letter);
    for (const Description &item : {Description{"RecDescription", rec, 100}, Description{"AppDescription", app, 100},
                                    Description{"IconText", icon, 50}}) {
        if (!item.out)
            continue;
        // Each requested buffer is emptied first, so a tag found under no letter leaves an empty
        // string while the result is still 1.
        item.out[0] = '\0';
        char tried = letter;
        // Three tags are tried for each item, for example RecDescription_<kind>/K: then /C: then
        // /E: for letter K, or /D:, /E: and /@: for letter D; the first one found wins.
        for (int attempt = 0; attempt < 3; ++attempt, tried = nextTagLetter(tried)) {
            std::string tag = std::string(item.name) + '_' + kind + '/' + tried + ':';
            if (const char *value = C00_GetTag(head->c_str(), tag.c_str(), nullptr, 0, 0)) {
                tavro::text::copyOut(value, item.out, item.max, 0);
                break;
            }
        }
    }
    return 1;
}

TavroBool C07_GetLngFileInfoStrings(const char *name, int32_t, char letter, char *rec, char *app, char *icon)
{
    // Buffers are emptied before any check, so every failure below still leaves them empty.
    Description items[] = {{"RecDescription", rec, 1100}, {"AppDescription", app, 1100}, {"IconText", icon, 1050}};
    for (const Description &item : items)
        if (item.out)
            item.out[0] = '\0';
    letter = letterOrCurrent(letter);
    std::string file(view(name));
    // With letter '*' the name is the whole file path; any other letter builds common data folder,
    // program, language file name, with the program taken from the pssnm: tag, then from the
    // program's name.
    if (letter != '*') {
        if (file.empty())
            file = view(C00_TestAppTags(nullptr, 0, "pssnm:", ""));
        if (file.empty())
            file = programName();
        // A name that fails isPlainName or a letter that is not ASCII would make no usable path,
        // so both give 0.
        if (!isPlainName(file) || !isLanguageLetter(letter))
            return 0;
        file = commonDataFolder() + file + '/' + languageFileName(file, letter);
    }
    file = tavro::platform::localFilePath(file);
    if (!tavro::platform::fileExists(file))
        return 0;
    LngFile lng(file);
    for (const Description &item : items)
        if (item.out)
            tavro::text::copyOut(lng.value("Info", item.name).value_or(""), item.out, item.max, 0);
    return 1;
}
