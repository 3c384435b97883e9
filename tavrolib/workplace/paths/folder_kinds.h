// Forming the folder or file of a path-system kind.
#pragma once

#include <optional>
#include <string>

namespace tavro::pathsys {

inline constexpr int kHighestKind = 12;
inline constexpr int kProgramKind = 1;
inline constexpr int kSharedKind = 2;
inline constexpr int kServiceKind = 3;

struct FormedPath {
    std::string path;           // the folder, or with a file the file in it
    std::string folder;         // with its trailing separator
    std::string companyFolder;  // base + company part + '/'; empty without company and program parts
    std::string programPart;    // the folder's own name the kind expects: program, "_shared", "_service"
};

// The path of `kind` (1 to 12) under the current settings; a null name,
// modifier or extension takes the kind's default. Nothing when the path
// system is not initialised, no base folder exists, a part is empty, the
// file part is no plain name, or the path is not absolute or reaches 260
// characters.
std::optional<FormedPath> formFolderFile(int kind, bool withFile, const char *name, const char *modifier,
                                         const char *extension);

}  // namespace tavro::pathsys
