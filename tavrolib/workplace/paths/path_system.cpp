// Module C04: initialising the path system.
#include "tavrolib/c04_paths.h"

#include "core/text/ansi.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c15_ini.h"
#include "workplace/paths/application_identity.h"
#include "workplace/paths/ini_path_modifier.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/path_system.h"
#include "platform/lasting.h"

#include <charconv>

namespace tavro::pathsys {

namespace {

// Company and program names are cut to 100 characters.
constexpr std::size_t kMaxName = 100;
// The high bits carry flags such as MODE_FROM_FILE, which are tested before this mask drops them.
constexpr int32_t kModeMask = 0xFFFF;
constexpr int32_t kModeProgramFolder = 4;
constexpr int32_t kModeProgramFolderWithParts = 5;

tavro::platform::Lasting<Settings> current;

// "psmode" of [PS] in the application folder's <program>@ps.dfx; `mode`
// when the file or the key is missing.
int32_t modeFromFile(const std::string &program, int32_t mode)
{
    const std::string &folder = applicationFolder();
    if (folder.empty() || program.empty())
        return mode;
    std::string file = folder + program + "@ps.dfx";
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, file.c_str()))
        return mode;
    // A psmode found in the file replaces the whole value, flag bits included, so the later
    // MODE_FROM_SWITCHES test sees the file's bits.
    C15_IniReadWrite(&ini, "PS", "psmode", &mode, TAVRO_INI_INT, 0, nullptr);
    C15_IniClose(&ini);
    return mode;
}

// A decimal number, or `fallback` when `text` is none.
int32_t integerOr(std::string_view text, int32_t fallback)
{
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, empty text or an overflow give the fallback: "12x" keeps `fallback`.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

void chooseProgramFolder(Settings &s, const std::string &folder)
{
    // "*" names the application folder. Another non-empty text passes through folderOf and stays
    // empty when that rejects it. With no folder, modes 4 and 5 still use the application folder.
    if (folder == "*") {
        s.folderKind = ProgramFolder::Application;
        s.programFolder = applicationFolder();
    } else if (!folder.empty()) {
        s.folderKind = ProgramFolder::Explicit;
        s.programFolder = folderOf(folder, false);
    } else if (s.mode == kModeProgramFolder || s.mode == kModeProgramFolderWithParts) {
        s.folderKind = ProgramFolder::Application;
        s.programFolder = applicationFolder();
    } else {
        s.folderKind = ProgramFolder::Standard;
        s.programFolder.clear();
    }
}

}  // namespace

const Settings &settings()
{
    return *current;
}

// Replaces all settings at once; formFolderFile and the marks read them through settings().
void restore(Settings saved)
{
    *current = std::move(saved);
}

std::string programName()
{
    return current->program.empty() ? executableName() : current->program;
}

}  // namespace tavro::pathsys

int32_t C04_PS_InitPathSystem(const char *company, const char *program, int32_t mode, const char *folder)
{
    using namespace tavro::pathsys;
    Settings s;
    s.active = true;
    s.company = cleanedName(tavro::text::view(company), kMaxName);
    // The user company carries the INI path modifier current at this call, cut to 100 characters.
    s.userCompany = (s.company + iniPathModifier()).substr(0, kMaxName);
    s.program = cleanedName(tavro::text::view(program), kMaxName);

    std::string programFolder(tavro::text::view(folder));
    if (mode & C04_PS_MODE_FROM_FILE)
        mode = modeFromFile(s.program, mode);
    if (mode & C04_PS_MODE_FROM_SWITCHES) {
        if (const char *value = C00_GetCmdLineParam("/psim:", 3))
            mode = integerOr(value, mode);
        // A "/psia:" switch overrides the folder argument.
        if (const char *value = C00_GetCmdLineParam("/psia:", 3))
            programFolder = value;
    }
    s.mode = mode & kModeMask;
    chooseProgramFolder(s, programFolder);
    restore(std::move(s));
    // Always reports 0; failures appear only as empty folders later.
    return 0;
}
