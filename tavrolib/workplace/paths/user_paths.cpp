// Module C04: file names in the application, user, shared and database
// folders, the user-path file and the user INI file.
#include "tavrolib/c04_paths.h"

#include "core/text/ansi.h"
#include "core/frame/hooks.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/read_file.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_text.h"
#include "workplace/paths/application_identity.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/path_system.h"
#include "workplace/services.h"
#include "workplace/paths/user_path_file.h"
#include "workplace/paths/workplace_names.h"
#include "platform/lasting.h"

#include <algorithm>
#include <cstring>

using namespace tavro::pathsys;
using tavro::text::view;

namespace {

using PathBuffer = tavro::ResultBuffer<kMaxStored>;

// Bits of copyBack in C04_FileNameInDbSharedAppFolders: with this one a file found in the shared
// folder is copied into the database folder; with kCopyFromApplication a file found in the
// application folder is copied into the shared folder.
constexpr int32_t kCopyFromShared = 1;
constexpr int32_t kCopyFromApplication = 2;
// The largest user-path file that is read: the two choice characters, a path of kMaxStored bytes
// and two bytes for a line end; a larger file is ignored.
constexpr std::size_t kMaxUserPathFile = 2 + kMaxStored + 2;

// Folders set at run time; an empty sharedPath or userPath means the application folder, through
// orApplicationFolder.
struct Folders {
    std::string sharedPath;
    std::string userPath;
    std::string userIniFile;
};
tavro::platform::Lasting<Folders> folders;

const std::string &orApplicationFolder(const std::string &path)
{
    return path.empty() ? applicationFolder() : path;
}

// `name` in `folder`; empty without a folder, for a name with a ".." step
// and when the two reach kMaxStored characters.
std::string inFolder(std::string_view folder, std::string_view name)
{
    if (folder.empty() || hasParentStep(name))
        return {};
    std::string path(folder);
    // A separator is added only when the folder lacks one, so "a/b" and "a/b/" both give
    // "a/b/name".
    if (!tavro::paths::isSeparator(path.back()))
        path += '/';
    path += name;
    // The same limit sizes the PathBuffer results, so a path of kMaxStored characters or more
    // becomes empty.
    return path.size() < kMaxStored ? path : std::string();
}

std::string dequoted(const char *name)
{
    // C00_DeUvoz works on text.data() and may shorten the text by writing a zero byte; the resize
    // then keeps the string only up to that zero.
    std::string text(view(name).substr(0, kMaxStored));
    C00_DeUvoz(text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A drive, UNC or POSIX path names its file itself.
bool namesItself(std::string_view name)
{
    if (name.starts_with('/'))
        return true;
    // A name shorter than three characters, such as "//", passes only through the leading '/' test
    // above.
    return name.size() >= 3 && ((tavro::paths::isSeparator(name[0]) && tavro::paths::isSeparator(name[1])) ||
                                tavro::paths::hasDrive(name));
}

// The user-path file of the current user, or of the program without one.
std::string userPathFile()
{
    // The file is named after the current user with ".00u", e.g. user "clerk" gives "clerk.00u";
    // without a user the program name is used with ".000".
    std::string user = withoutSeparators(currentUser());
    std::string base = user.empty() ? withoutSeparators(programName()) : user;
    if (base.empty())
        return {};
    return inFolder(applicationFolder(), base + (user.empty() ? ".000" : ".00u"));
}

bool printable(std::string_view path)
{
    return std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The folder a user-path file names; empty when it is missing or holds no
// absolute folder.
std::string folderFromUserPathFile(const std::string &file)
{
    tavro::platform::FileStatus status = tavro::platform::fileStatus(file);
    // A missing file, a folder, or a file larger than kMaxUserPathFile is skipped before anything
    // is read.
    if (!status.isFile() || status.size > kMaxUserPathFile)
        return {};
    std::optional<std::string> path = decodeUserPath(tavro::platform::readWholeFile(file));
    // A decoded path with any control character is refused, as is content shorter than the two
    // choice characters.
    return path && printable(*path) ? folderOf(*path, false) : std::string();
}

void copyOver(const std::string &from, const std::string &to)
{
    // Nothing is copied without a destination (no database folder, or a name inFolder refused), or
    // when source and destination are the same path.
    if (!to.empty() && from != to)
        C00_FileCopyOrMove(from.c_str(), to.c_str(), 0, 0, 1, 0, 0, 0);
}

}  // namespace

const char *C04_FileNameInSomePath(const char *folder, const char *name)
{
    static PathBuffer result;
    return result.set(inFolder(view(folder), view(name)));
}

const char *C04_FileNameInApplicationPath(const char *name)
{
    static PathBuffer result;
    return result.set(inFolder(applicationFolder(), dequoted(name)));
}

const char *C04_FileNameInAutoPath(const char *name)
{
    static PathBuffer result;
    std::string file = dequoted(name);
    // An absolute name is used as given, but only while shorter than kMaxPath; a relative one is
    // placed in the application folder.
    if (namesItself(file))
        return result.set(file.size() < tavro::paths::kMaxPath ? file : std::string());
    return result.set(inFolder(applicationFolder(), file));
}

namespace tavro::pathsys {

// Before the executable is recorded a relative name stands for itself.
std::string fileNameInAutoPath(std::string_view name)
{
    if (applicationFolder().empty())
        return std::string(name);
    // This goes through the C function, so the name is also dequoted, and the result is copied out
    // of its static buffer before a later call overwrites it.
    return C04_FileNameInAutoPath(std::string(name).c_str());
}

}  // namespace tavro::pathsys

const char *C04_FileNameInUserPath(const char *name)
{
    static PathBuffer result;
    return result.set(inFolder(orApplicationFolder(folders->userPath), view(name)));
}

const char *C04_FileNameInSharedPath(const char *name)
{
    static PathBuffer result;
    return result.set(inFolder(orApplicationFolder(folders->sharedPath), view(name)));
}

const char *C04_FileNameInDbSharedAppFolders(const char *name, int32_t copyBack, int32_t database)
{
    static PathBuffer result;
    std::string file = dequoted(name);
    // Search order: the database folder, then the shared folder (the application folder when none
    // is set), then the application folder.
    std::string inDatabase = tavro::hooks::databaseFolderFile(database, file);
    if (!inDatabase.empty() && tavro::platform::fileExists(inDatabase))
        return result.set(inDatabase);
    std::string inShared = inFolder(orApplicationFolder(folders->sharedPath), file);
    if (!inShared.empty() && tavro::platform::fileExists(inShared)) {
        // inDatabase may be empty here; copyOver then does nothing.
        if (copyBack & kCopyFromShared)
            copyOver(inShared, inDatabase);
        return result.set(inShared);
    }
    std::string inApplication = inFolder(applicationFolder(), file);
    // The application path is returned whether or not the file exists; with no shared folder set
    // inShared equals it, and copyOver skips the copy.
    if ((copyBack & kCopyFromApplication) && tavro::platform::fileExists(inApplication))
        copyOver(inApplication, inShared);
    return result.set(inApplication);
}

void C04_SetSharedPath(const char *path, TavroBool isFile)
{
    // Only bit 0 of isFile reaches folderOf.
    folders->sharedPath = folderOf(view(path), isFile & 1);
}

const char *C04_GetSharedPath(void)
{
    // No copy is made: the pointer refers to the string that orApplicationFolder picks, not to a
    // result buffer.
    return orApplicationFolder(folders->sharedPath).c_str();
}

void C04_SetUserPath(const char *path, TavroBool isFile)
{
    folders->userPath = folderOf(view(path), isFile & 1);
}

const char *C04_GetUserPath(void)
{
    return orApplicationFolder(folders->userPath).c_str();
}

const char *C04_GetUserPathFromFile(void)
{
    // Resetting first means that a missing or unreadable file leaves the application folder, not
    // an earlier user path.
    folders->userPath = applicationFolder();
    std::string file = userPathFile();
    std::string folder = file.empty() ? std::string() : folderFromUserPathFile(file);
    if (!folder.empty())
        folders->userPath = folder;
    return C04_GetUserPath();
}

TavroBool C04_SetUserPathToFile(const char *path, char char1, char char2, TavroBool isFile)
{
    // The path is kept even when the file cannot be written.
    C04_SetUserPath(path, isFile);
    std::string file = userPathFile();
    if (folders->userPath.empty() || file.empty())
        return 0;
    // Two zero characters mean no scrambling: they become two blanks, which encodeUserPath stores
    // unchanged.
    if (char1 == '\0' && char2 == '\0')
        char1 = char2 = ' ';
    std::string content = encodeUserPath(folders->userPath, char1, char2);
    int32_t size = static_cast<int32_t>(content.size());
    // Success only when C00_SaveFile reports exactly the content's byte count.
    return C00_SaveFile(file.c_str(), content.data(), size, 0, 0, 0, 0) == size ? 1 : 0;
}

void C04_SetUserIniFile(const char *extension)
{
    // Example: program "acct", user "clerk" and an empty extension give "acct-clerk.ini" in the
    // user folder; without a user, "acct.ini".
    std::string ext = view(extension).empty() ? std::string("ini") : std::string(view(extension));
    // This rereads the user-path file, so it also resets the user path.
    std::string folder = C04_GetUserPathFromFile();
    std::string user = withoutSeparators(currentUser());
    std::string program = withoutSeparators(programName());
    std::string name = program + (user.empty() ? "" : "-" + user) + "." + ext;
    // An extension that is not a plain name, or an empty program name, leaves no user INI file
    // (the empty text).
    folders->userIniFile = isPlainName(ext) && !program.empty() ? inFolder(folder, name) : std::string();
}

const char *C04_GetUserIniFile(void)
{
    return folders->userIniFile.c_str();
}
