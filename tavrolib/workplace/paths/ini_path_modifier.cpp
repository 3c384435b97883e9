// The INI path modifier, started and stopped with the library.
#include "workplace/paths/ini_path_modifier.h"
#include "platform/lasting.h"

#include "workplace/start_stop.h"
#include "platform/files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c15_ini.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/special_folders.h"

namespace tavro::pathsys {

namespace {

// Limit including the leading '_', so at most 31 cleaned characters follow it.
constexpr std::size_t kMaxModifier = 32;
constexpr const char *kSection = "IniPathModifStr";
constexpr const char *kKey = "inimod";

// The current modifier, returned by iniPathModifier.
tavro::platform::Lasting<std::string> modifier;
// Set only when the modifier was not switched off, so stopping deletes the file only after a start
// that used it.
bool started = false;

// Empty when there is no temporary folder; the modifier is then neither written nor read.
std::string modifierFile()
{
    std::string folder = specialFolder(C11_FOLDER_TEMPORARY);
    return folder.empty() ? std::string() : folder + "tavrolib@inimod.$$$";
}

// '_' + `name` cleaned; empty when nothing of the name is left.
std::string modifierOf(std::string_view name)
{
    std::string cleaned = cleanedName(name, kMaxModifier - 1);
    return cleaned.empty() ? std::string() : "_" + cleaned;
}

// The modifier kept in the file; empty when the file is missing or holds
// no modifier this library would have written.
std::string readModifier(const std::string &file)
{
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, file.c_str()))
        return {};
    char value[kMaxModifier + 1] = {};
    // The buffer is zeroed and one longer than the limit, so the text read stays terminated.
    C15_IniReadWrite(&ini, kSection, kKey, value, TAVRO_INI_TEXT + kMaxModifier, 0, nullptr);
    C15_IniClose(&ini);
    std::string_view text = value;
    // Only '_' followed by a name that cleaning leaves unchanged is accepted; a value that
    // cleaning would change is dropped.
    return text.starts_with('_') && modifierOf(text.substr(1)) == text ? std::string(text) : std::string();
}

void writeModifier(const std::string &file, const std::string &value)
{
    TavroIni ini = nullptr;
    if (file.empty() || !C15_IniOpen(&ini, file.c_str()))
        return;
    std::string text = value;
    C15_IniReadWrite(&ini, kSection, kKey, text.data(), TAVRO_INI_TEXT + kMaxModifier, 1, nullptr);
    C15_IniClose(&ini);
}

}  // namespace

const std::string &iniPathModifier()
{
    return *modifier;
}

}  // namespace tavro::pathsys

namespace tavro::lifecycle {

// C04_PS_InitPathSystem builds userCompany from the modifier at that moment, so this must run
// before it for the modifier to apply.
void startIniPathModifier()
{
    using namespace tavro::pathsys;
    if (C00_GetCmdLineParam("/@noinimod", 0))
        return;
    started = true;
    std::string file = modifierFile();
    const char *given = C00_GetCmdLineParam("/@inimod:", 3);
    *modifier = given ? modifierOf(given) : std::string();
    if (!modifier->empty())
        writeModifier(file, *modifier);
    else if (!file.empty())
        *modifier = readModifier(file);
}

// Clears the modifier and deletes its file, so programs started afterwards run without it.
void stopIniPathModifier()
{
    using namespace tavro::pathsys;
    if (!started)
        return;
    started = false;
    modifier->clear();
    std::string file = modifierFile();
    if (!file.empty())
        platform::removeFile(file);
}

}  // namespace tavro::lifecycle
