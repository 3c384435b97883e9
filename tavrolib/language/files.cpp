/*
 * Finds the program's language files and own data files. The program name comes from the
 * executable's file name, and every path built from it goes through platform::localFilePath. The
 * language-file folder is chosen on the first call to languageFileFolder by checking candidate
 * folders for a matching file name. It is then kept in a lasting optional until
 * forgetLanguageFileFolder clears it, so a later call chooses again.
 */
#include "language/files.h"

#include "core/text/ansi.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/local_path.h"
#include "platform/lasting.h"
#include "platform/self.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c11_shell.h"

#include <optional>

namespace tavro::language {

namespace {

// Passed as the folder kind to C04_PS_GetFolderFile.
constexpr int kLanguageFilesKind = 6;
constexpr std::string_view kSuffix = ".lng";

std::optional<std::string> &chosenFolder()
{
    // The optional is empty until the first need and after forgetLanguageFileFolder.
    static tavro::platform::Lasting<std::optional<std::string>> folder;
    return *folder;
}

std::string chooseFolder()
{
    std::string program = programName();
    std::string pathSystemFolder(text::view(C04_PS_GetFolderFile(kLanguageFilesKind, 0, 0, nullptr, nullptr, nullptr)));
    std::string commonFolder = commonDataFolder();
    // An empty common folder stays empty rather than becoming just the program name, so the loop
    // skips it.
    if (!commonFolder.empty())
        commonFolder += program + '/';
    std::string installedFolder = platform::installedDataFolder(program);
    // Candidates are tried in order, and the first that holds a matching file wins. The
    // application path is returned even when it holds none.
    for (const std::string &folder : {pathSystemFolder, commonFolder, installedFolder})
        if (!folder.empty() && !languageFilesIn(folder, program).empty())
            return folder;
    return C04_GetApplicationPath();
}

}  // namespace

std::string programName()
{
    return std::string(text::view(C04_GetApplicationFileName("", 0)));
}

std::string commonDataFolder()
{
    // The first special folder with a non-empty path wins.
    for (int number : {4100, 100, 104})
        if (std::string_view folder = text::view(C11_GetSpecialFolders(number)); !folder.empty())
            return std::string(folder);
    return {};
}

bool isPlainName(std::string_view name)
{
    // Rejecting separators and dot names keeps a built file name inside its folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

std::string languageFileName(std::string_view program, char letter)
{
    return std::string(program) + '#' + letter + std::string(kSuffix);
}

const std::string &languageFileFolder()
{
    if (!chosenFolder())
        chosenFolder() = chooseFolder();
    return *chosenFolder();
}

void forgetLanguageFileFolder()
{
    chosenFolder().reset();
}

std::string programDataFile(std::string_view extension)
{
    const std::string ext(extension);
    std::string own(text::view(C04_GetApplicationFileName(ext.c_str(), 1)));
    // An empty name is returned as it is, and so is an existing own file.
    if (own.empty() || platform::fileExists(platform::localFilePath(own)))
        return own;
    const std::string program = programName();
    const std::string installed = platform::installedDataFolder(program);
    if (installed.empty())
        return own;
    // For program "setup" and extension "ini" this is installed + "setup.ini".
    std::string there = installed + program + '.' + ext;
    return platform::fileExists(platform::localFilePath(there)) ? there : own;
}

std::string languageFilePath(char letter)
{
    std::string program = programName();
    // An empty name or one with a separator gives an empty path.
    if (!isPlainName(program))
        return {};
    return platform::localFilePath(languageFileFolder() + languageFileName(program, letter));
}

std::vector<std::string> languageFilesIn(const std::string &folder, std::string_view program)
{
    std::vector<std::string> names;
    if (program.empty())
        return names;
    auto entries = platform::folderEntries(folder);
    if (!entries)
        return names;
    // program + '#' + one letter + ".lng", letter case aside.
    std::size_t length = program.size() + 2 + kSuffix.size();
    // For "setup" the length is 5 + 2 + 4 = 11, as in "setup#E.lng". The letter itself is not
    // checked, and folder entries are skipped.
    for (const platform::FolderEntry &entry : *entries) {
        std::string_view name = entry.name;
        if (!entry.folder && name.size() == length && text::equalNoCase(name.substr(0, program.size()), program) &&
            name[program.size()] == '#' && text::equalNoCase(name.substr(program.size() + 2), kSuffix))
            names.push_back(entry.name);
    }
    return names;
}

}  // namespace tavro::language
