// tavronames [--apply] [--code-page N] FOLDER...
//
// Older versions of the suite wrote the library's 8-bit names to the disk
// unchanged, so a name such as "Zpráva" lies there in windows-1250 bytes,
// which is no UTF-8. This tool finds every such name in the trees of the
// folders given (symbolic links are not followed) and renames it to the
// UTF-8 name the suite writes now, read in the code page given (default
// 1250, the library's). Names that are valid UTF-8 already are left alone.
//
// Without --apply nothing changes: each rename is only printed. A rename
// never replaces anything: when the new name exists already, the entry is
// reported and skipped. Content is renamed before its folder.
//
// Output: "rename OLD -> NEW" (with --apply: "renamed"), "skip OLD: NEW
// exists", "fail OLD: reason". Exit code 0 when every name could be (or
// was) renamed, 1 when some were skipped or failed, 2 usage.
#include "tavrolib/c00_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool apply = false;
int troubles = 0;

bool validUtf8(const std::string &name)
{
    std::u16string wide(name.size() + 1, u'\0');
    // A name that is UTF-8 already converts back to the same bytes.
    C00_Utf8ToWide(wide.data(), static_cast<int32_t>(wide.size()), name.c_str());
    std::string back(name.size() * 3 + 4, '\0');
    C00_WideToUtf8(back.data(), static_cast<int32_t>(back.size()), wide.c_str());
    return back.c_str() == name;
}

// `name` read in the library's code page, as UTF-8.
std::string utf8Of(const std::string &name)
{
    std::u16string wide(name.size() + 1, u'\0');
    C00_StrToWide(wide.data(), static_cast<int32_t>(wide.size()), name.c_str(), 0);
    std::string out(name.size() * 3 + 4, '\0');
    C00_WideToUtf8(out.data(), static_cast<int32_t>(out.size()), wide.c_str());
    return out.c_str();
}

void report(const char *what, const std::string &folder, const std::string &from, const std::string &to)
{
    std::printf("%s %s/%s -> %s\n", what, folder.c_str(), from.c_str(), to.c_str());
}

void convertName(int folderFd, const std::string &folder, const std::string &name)
{
    if (validUtf8(name))
        return;
    const std::string wanted = utf8Of(name);
    if (wanted.empty() || wanted == name)
        return;
    struct stat st {};
    if (::fstatat(folderFd, wanted.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        std::printf("skip %s/%s: %s exists\n", folder.c_str(), name.c_str(), wanted.c_str());
        ++troubles;
        return;
    }
    if (!apply) {
        report("rename", folder, name, wanted);
        return;
    }
    if (::renameat2(folderFd, name.c_str(), folderFd, wanted.c_str(), RENAME_NOREPLACE) != 0) {
        std::printf("fail %s/%s: %s\n", folder.c_str(), name.c_str(), std::strerror(errno));
        ++troubles;
        return;
    }
    report("renamed", folder, name, wanted);
}

void walk(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir) {
        std::printf("fail %s: %s\n", folder.c_str(), std::strerror(errno));
        ++troubles;
        return;
    }
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    for (const std::string &name : names) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            walk(folder + "/" + name);
        convertName(::dirfd(dir), folder, name);
    }
    ::closedir(dir);
}

int usage()
{
    std::fprintf(stderr, "usage: tavronames [--apply] [--code-page N] FOLDER...\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int codePage = 1250;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--apply") == 0)
            apply = true;
        else if (std::strcmp(argv[i], "--code-page") == 0 && i + 1 < argc)
            codePage = std::atoi(argv[++i]);
        else if (argv[i][0] == '-')
            return usage();
        else
            folders.emplace_back(argv[i]);
    }
    if (folders.empty())
        return usage();
    if (!C00_SetUnicodeConvert(codePage, 1, 0)) {
        std::fprintf(stderr, "tavronames: unknown code page %d\n", codePage);
        return 2;
    }
    for (const std::string &folder : folders) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "tavronames: %s is no folder\n", folder.c_str());
            return 2;
        }
        walk(folder);
    }
    return troubles ? 1 : 0;
}
