// Where the program's language files are: names and folders.
//
// A language file is named program + '#' + language letter + ".lng" (for
// example setup#E.lng), where the program is the executable's file name
// without extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro::language {

// The executable's file name without extension; empty while it is unknown.
std::string programName();

// The common data folder: special folder 4100, else 100, else 104.
std::string commonDataFolder();

// Whether `name` can be a file name in a folder: not empty, no separator,
// not "." or "..".
bool isPlainName(std::string_view name);

// program + '#' + letter + ".lng".
std::string languageFileName(std::string_view program, char letter);

// The folder of the program's language files, chosen at the first need and
// kept: the first of the path system's folder 6, the common data folder +
// program + '/' and the installed data folder (platform/self.h) that holds a
// language file of the program, else the application folder.
const std::string &languageFileFolder();

// Forgets the chosen folder (the library's start).
void forgetLanguageFileFolder();

// The program's language file of `letter` in the language-file folder; empty
// when the program is unknown.
std::string languageFilePath(char letter);

// The program's own file with `extension` (the executable's path and name
// with that extension): in the application folder when it is there, else in
// the installed data folder when it is there (an installed suite keeps its
// data under share/, not beside the executables), else the application
// folder's path; empty while the program is unknown.
std::string programDataFile(std::string_view extension);

// The names of the program's language files in `folder`, sorted.
std::vector<std::string> languageFilesIn(const std::string &folder, std::string_view program);

}  // namespace tavro::language
