// Module C07: installing a language file as a plug-in of its program.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "language/files.h"
#include "language/letters.h"
#include "language/lng_file.h"
#include "platform/files.h"
#include "platform/local_path.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c15_ini.h"

using namespace tavro::language;

namespace {

// program names both the folder and the file name of the copy, letter picks the language, and
// company is written back into the copy.
struct Plugin {
    std::string program;
    std::string company;
    char letter = 0;
};

// What the language file `path` is for; nothing without a language line.
std::optional<Plugin> describe(const std::string &path)
{
    LngFile lng(path);
    std::optional<std::string> item = lng.value("LngMenu", "ItemText");
    // ItemText has the form "[X] name", so the letter is its second character; a value shorter
    // than two characters gives no plug-in.
    if (!item || item->size() < 2)
        return std::nullopt;
    Plugin plugin;
    plugin.letter = (*item)[1];
    // The program defaults to this name up to its first '#'; a nonempty ExeName in Info replaces
    // it, cut at its first point.
    std::string name = C00_ZjistiCestuJmeno(path.c_str(), 1, nullptr, -1);
    plugin.program = name.substr(0, name.find('#'));
    if (std::string exe = lng.value("Info", "ExeName").value_or(""); !exe.empty())
        plugin.program = exe.substr(0, exe.find('.'));
    plugin.company = lng.value("Info", "ProductCompany").value_or("");
    return plugin;
}

// The installation date, company and program in section Info of the copy.
void markInstalled(const std::string &copy, Plugin &plugin)
{
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, copy.c_str()))
        return;
    int32_t date = 0;
    // A Date already present in the copied file is kept; only when the read gives 0 is the current
    // date written.
    C15_IniReadWrite(&ini, "Info", "Date", &date, TAVRO_INI_INT, 0, nullptr);
    if (date == 0) {
        date = C00_CurrentDate();
        C15_IniReadWrite(&ini, "Info", "Date", &date, TAVRO_INI_INT, 1, nullptr);
    }
    // ProductCompany and ExeName are written every time, even when the company is empty.
    C15_IniReadWrite(&ini, "Info", "ProductCompany", plugin.company.data(), TAVRO_INI_TEXT, 1, nullptr);
    C15_IniReadWrite(&ini, "Info", "ExeName", plugin.program.data(), TAVRO_INI_TEXT, 1, nullptr);
    C15_IniClose(&ini);
}

}  // namespace

TavroBool C07_ImportLanguagePluggin(const char *file)
{
    std::string path = tavro::platform::localFilePath(tavro::text::view(file));
    // Only an existing file with the lng extension is taken.
    if (path.empty() || !tavro::platform::fileExists(path) || !C00_TestExtension(path.c_str(), "lng"))
        return 0;
    std::optional<Plugin> plugin = describe(path);
    std::string common = commonDataFolder();
    // The program name must pass isPlainName, because it becomes a folder under the common data
    // folder.
    if (!plugin || !isPlainName(plugin->program) || !isLanguageLetter(plugin->letter) || common.empty())
        return 0;
    std::string folder = common + plugin->program + '/';
    std::string copy = folder + languageFileName(plugin->program, plugin->letter);
    // The folders are created first; a copy result of 0 or less counts as failure, and Info is
    // marked only in a copy that was made.
    if (!C00_CreateFolders(folder.c_str(), 0) || C00_FileCopyOrMove(path.c_str(), copy.c_str(), 0, 0, 1, 0, 0, 0) <= 0)
        return 0;
    markInstalled(copy, *plugin);
    return 1;
}
