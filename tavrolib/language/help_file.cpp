// Module C07: finding the help file of the program in its language.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "core/frame/result_buffer.h"
#include "language/help_state.h"
#include "language/files.h"
#include "language/letters.h"
#include "language/state.h"
#include "platform/files.h"
#include "platform/local_path.h"
#include "platform/self.h"
#include "tavrolib/c04_paths.h"

#include <optional>
#include <span>
#include <vector>
#include <string_view>

using namespace tavro::language;
using tavro::text::view;

namespace {

// The kinds of help file: those the desktop shows first, then the Windows
// help files, which are found but cannot be shown here.
constexpr std::string_view kViewable[] = {"html", "htm", "pdf"};
constexpr std::string_view kWindowsHelp[] = {"chm", "hlp"};

struct Candidate {
    std::string file;
    bool exists = false;
};

Candidate candidateOf(const std::string &file)
{
    std::string local = tavro::platform::localFilePath(file);
    return {local, tavro::platform::fileExists(local)};
}

// name + "_L." + extension in the application folder, then in the installed
// data folder; when neither exists the program's own file with that extension,
// in the same order. Nothing found: the program's own file in the application
// folder.
Candidate helpFile(const std::string &name, char letter, std::string_view extension)
{
    const std::string fileName = name + '_' + letter + '.' + std::string(extension);
    if (Candidate own = candidateOf(std::string(C04_GetApplicationPath()) + fileName); own.exists)
        return own;
    const std::string installed = tavro::platform::installedDataFolder(programName());
    if (!installed.empty())
        if (Candidate own = candidateOf(installed + fileName); own.exists)
            return own;
    Candidate program = candidateOf(std::string(view(C04_GetApplicationFileName(std::string(extension).c_str(), 1))));
    if (!program.exists && !installed.empty())
        if (Candidate there = candidateOf(installed + programName() + '.' + std::string(extension)); there.exists)
            return there;
    return program;
}

// The first existing file of the kinds in `extensions`, in `letter` and
// then in its fallback language.
std::optional<Candidate> existingHelpFile(const std::string &name, char letter,
                                          std::span<const std::string_view> extensions)
{
    for (char tried : {letter, nearestLanguage(letter)})
        for (std::string_view extension : extensions)
            if (Candidate found = helpFile(name, tried, extension); found.exists)
                return found;
    return std::nullopt;
}

Candidate chooseHelpFile(const std::string &name, char letter, std::string_view extension)
{
    using Kinds = std::span<const std::string_view>;
    std::vector<Kinds> groups = {Kinds(kViewable), Kinds(kWindowsHelp)};
    if (!extension.empty())
        groups = {Kinds(&extension, 1)};
    for (Kinds kinds : groups)
        if (std::optional<Candidate> found = existingHelpFile(name, letter, kinds))
            return *found;
    return helpFile(name, nearestLanguage(letter), groups.front().front());
}

}  // namespace

const char *C07_GetHelpFileName(const char *extension, const char *name, const char *window)
{
    static tavro::ResultBuffer<kMaxHelpText> result;
    HelpState &help = helpState();
    std::string helpName(view(name));
    if (helpName.empty())
        helpName = help.forcedName;
    if (helpName.empty())
        helpName = programName();
    Candidate chosen;
    if (!std::string_view(C04_GetApplicationPath()).empty() && !helpName.empty())
        chosen = chooseHelpFile(helpName, languageState().letter, view(extension));
    std::string text = chosen.file;
    if (!view(window).empty() && !text.empty())
        text += '>' + std::string(view(window));
    help.chosen = result.set(text);
    help.chosenFile = chosen.file;
    return result.get();
}

const char *C07_SetHelpForcedSubname(const char *name)
{
    static tavro::ResultBuffer<kMaxForcedHelpName> result;
    helpState().forcedName = result.set(view(name));
    return result.get();
}
