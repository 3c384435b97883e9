// Module C04: the folder kinds of the path system, their redirections by
// mode, and the folders and files formed from them.
#include "tavrolib/c04_paths.h"

#include "core/frame/result_buffer.h"
#include "workplace/paths/folder_kinds.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/path_system.h"
#include "workplace/paths/special_folders.h"

#include <array>

namespace tavro::pathsys {

namespace {

// Chooses which company text a kind's folders use: User takes s.userCompany, which carries the INI
// path modifier, and Common takes s.company.
enum class CompanyPart { Common, User };

// What a kind builds on. `bases` are special folders, the first the system
// has is taken (kinds 1 and 12 have folders of their own); a null program
// part or name stands for the program name.
struct KindTable {
    // Special folder numbers tried in order; a zero ends the list, so the all-empty rows (kinds 0,
    // 1 and 12) have no bases and baseOf handles kinds 1 and 12 on its own.
    std::array<int, 4> bases;
    CompanyPart company;
    const char *programPart;
    const char *name;
    // Appended directly to the name; the extension is stored without its dot and an empty one adds
    // no dot.
    const char *modifier;
    const char *extension;
};

// Special folder number of program files: the base of kinds 2 and 3 and of the Standard program
// folder.
constexpr int kProgramFiles = 2;
constexpr int kVirtualStoreKind = 12;

// Programs and the service program are executables, which have no
// extension on this system.
constexpr KindTable kKinds[kHighestKind + 1] = {
    {{}, CompanyPart::Common, nullptr, nullptr, "", ""},
    {{}, CompanyPart::Common, nullptr, nullptr, "", ""},
    {{kProgramFiles}, CompanyPart::Common, "_shared", "", "", ""},
    {{kProgramFiles}, CompanyPart::Common, "_service", "service", "", ""},
    {{4100, 100, 104}, CompanyPart::Common, nullptr, nullptr, "@g", "log"},
    {{100, 104}, CompanyPart::User, nullptr, nullptr, "@u", "log"},
    {{4100, 100, 104}, CompanyPart::Common, nullptr, nullptr, "@g", "dfx"},
    {{100, 104}, CompanyPart::User, nullptr, nullptr, "@u", "dfx"},
    {{4100, 100, 104}, CompanyPart::Common, nullptr, nullptr, "@g", "ini"},
    {{100, 104}, CompanyPart::User, nullptr, nullptr, "@u", "ini"},
    {{104, 100, 4100}, CompanyPart::User, nullptr, nullptr, "@h", "ini"},
    {{10, 104, 100, 4100}, CompanyPart::Common, nullptr, nullptr, "@$", "tmp"},
    {{}, CompanyPart::Common, nullptr, nullptr, "", "ini"},
};

// Low 16 bits of the mode passed to C04_PS_InitPathSystem, as stored in Settings::mode.
enum Mode : int32_t {
    kAsTable = 0,
    kUserToCommon = 1,
    kCommonToUser = 2,
    kToHost = 3,
    kIntoProgramFolder = 4,
    kIntoProgramFolderWithParts = 5,
};

// The kind that serves `kind` under `mode`.
int servedKind(int kind, int32_t mode)
{
    // Example: mode 1 turns user kinds 5, 7 and 9 and kind 10 into their common kinds (10 into 8),
    // mode 2 does the reverse (10 into 9), and mode 3 sends kinds 4 to 9 to kind 10. Modes 4 and 5
    // send kinds 2 to 10 to the program kind. Kinds 11 and 12 are never redirected.
    switch (mode) {
    case kUserToCommon:
        return kind == 5 ? 4 : kind == 7 ? 6 : kind == 9 || kind == 10 ? 8 : kind;
    case kCommonToUser:
        return kind == 4 ? 5 : kind == 6 ? 7 : kind == 8 || kind == 10 ? 9 : kind;
    case kToHost:
        return kind >= 4 && kind <= 9 ? 10 : kind;
    case kIntoProgramFolder:
    case kIntoProgramFolderWithParts:
        return kind >= 2 && kind <= 10 ? kProgramKind : kind;
    default:
        return kind;
    }
}

// The Application and Explicit folders may be empty (for example when folderOf rejected the given
// path), and formFolderFile then yields nothing.
std::string programFolder(const Settings &s)
{
    switch (s.folderKind) {
    case ProgramFolder::Standard:
        return baseFolder(kProgramFiles);
    case ProgramFolder::Application:
    case ProgramFolder::Explicit:
        return s.programFolder;
    default:
        return {};
    }
}

std::string baseOf(int kind, const Settings &s)
{
    if (kind == kProgramKind)
        return programFolder(s);
    if (kind == kVirtualStoreKind)
        return virtualProgramFiles();
    // First base that exists wins: kind 4 tries 4100, then 100, then 104.
    for (int number : kKinds[kind].bases) {
        if (number == 0)
            break;
        std::string folder = baseFolder(number);
        if (!folder.empty())
            return folder;
    }
    return {};
}

std::string orProgram(const char *text, const Settings &s)
{
    return text ? std::string(text) : s.program;
}

// name + modifier (+ "." + extension), the kind's defaults for null parts.
std::string fileName(int kind, const char *name, const char *modifier, const char *extension, const Settings &s)
{
    const KindTable &table = kKinds[kind];
    std::string ext = extension ? extension : table.extension;
    std::string file = (name ? std::string(name) : orProgram(table.name, s)) + (modifier ? modifier : table.modifier);
    return ext.empty() ? file : file + "." + ext;
}

}  // namespace

std::optional<FormedPath> formFolderFile(int kind, bool withFile, const char *name, const char *modifier,
                                         const char *extension)
{
    const Settings &s = settings();
    // Kind 0 is excluded here; C04_PS_GetFolderFile answers it separately.
    if (!s.active || kind < kProgramKind || kind > kHighestKind)
        return std::nullopt;
    bool ownFolder = s.folderKind != ProgramFolder::Standard;
    // Mode 4 with the Standard program folder behaves as mode 5, so the company and program parts
    // are added below program files.
    int32_t mode = s.mode == kIntoProgramFolder && !ownFolder ? kIntoProgramFolderWithParts : s.mode;
    int served = servedKind(kind, mode);

    FormedPath formed;
    formed.folder = baseOf(served, s);
    if (formed.folder.empty())
        return std::nullopt;
    formed.programPart = orProgram(kKinds[served].programPart, s);
    // Without an own program folder the parts are always added. With one, mode 4 never adds them,
    // and the program kind gets them only in mode 5. Example: kind 1 in mode 0 with the
    // application folder is that folder itself.
    bool withParts = !ownFolder || (mode != kIntoProgramFolder && (served != kProgramKind || mode == kIntoProgramFolderWithParts));
    if (withParts) {
        const std::string &company = kKinds[served].company == CompanyPart::User ? s.userCompany : s.company;
        if (company.empty() || formed.programPart.empty())
            return std::nullopt;
        formed.companyFolder = formed.folder + company + '/';
        formed.folder = formed.companyFolder + formed.programPart + '/';
    }
    formed.path = formed.folder;
    if (withFile) {
        std::string file = fileName(kind, name, modifier, extension, s);
        // A file part with a separator, or one that is "." or "..", is refused, so the file cannot
        // leave the formed folder.
        if (!isPlainName(file))
            return std::nullopt;
        formed.path += file;
    }
    if (formed.path.size() >= kMaxResult || !isAbsolutePath(formed.path))
        return std::nullopt;
    return formed;
}

}  // namespace tavro::pathsys

// A kind of 0 returns the highest kind number cast to a pointer instead of a path. Only the low
// bit of withFile counts, and the unnamed argument is ignored. The text returned is held in this
// function's static buffer, shared by every call.
const char *C04_PS_GetFolderFile(int32_t kind, TavroBool withFile, int32_t, const char *name, const char *modifier,
                                 const char *extension)
{
    static tavro::ResultBuffer<tavro::pathsys::kMaxResult> result;
    if (kind == 0)
        return reinterpret_cast<const char *>(static_cast<intptr_t>(tavro::pathsys::kHighestKind));
    auto formed = tavro::pathsys::formFolderFile(kind, withFile & 1, name, modifier, extension);
    return formed ? result.set(formed->path) : nullptr;
}
