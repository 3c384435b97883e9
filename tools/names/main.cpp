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
#include "command_line.h"

#include "tavrolib/c00_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <variant>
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

namespace cli = tavro::command_line;

cli::Program program()
{
    return {"tavronames",
            "Usage: tavronames [--apply] [--code-page N] FOLDER...\n"
            "Finds names in the trees of FOLDER that older versions wrote in 8-bit bytes\n"
            "and renames them to their UTF-8 names; never replaces an existing name.\n"
            "\n"
            "      --apply        rename (without it each rename is only printed)\n"
            "      --code-page N  read the old names in code page N (default 1250)\n"
            "  -h, --help         show this help and exit\n"
            "      --version      show the version and exit\n"
            "\n"
            "Exit status: 0 every name renamed (or could be), 1 some skipped or failed,\n"
            "2 a usage error.\n"};
}

struct Arguments {
    int codePage = 1250;
    std::vector<std::string> folders;
};

// The arguments, or the exit code of a usage error.
std::variant<Arguments, int> parse(int argc, char **argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--apply") == 0)
            apply = true;
        else if (std::strcmp(argv[i], "--code-page") == 0) {
            char *end = nullptr;
            const long number = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 == argc || *end || number <= 0 || number > 65535)
                return cli::usageError(program(), "--code-page takes a code page number");
            arguments.codePage = static_cast<int>(number);
            ++i;
        } else if (cli::isOption(argv[i]))
            return cli::usageError(program(), std::string("unknown option ") + argv[i]);
        else
            arguments.folders.emplace_back(argv[i]);
    }
    if (arguments.folders.empty())
        return cli::usageError(program(), "no FOLDER given");
    return arguments;
}

// Runs before the library loads (and starts): -1 when the names may be walked.
int checkCommandLine(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(program(), argc, argv))
        return *code;
    const auto parsed = parse(argc, argv);
    return std::holds_alternative<int>(parsed) ? std::get<int>(parsed) : -1;
}

}  // namespace

TAVRO_COMMAND_LINE_BEFORE_LIBRARY(checkCommandLine)

int main(int argc, char **argv)
{
    const Arguments arguments = std::get<Arguments>(parse(argc, argv));
    if (!C00_SetUnicodeConvert(arguments.codePage, 1, 0))
        return cli::usageError(program(), "unknown code page " + std::to_string(arguments.codePage));
    for (const std::string &folder : arguments.folders) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return cli::usageError(program(), folder + " is no folder");
        walk(folder);
    }
    return troubles ? 1 : 0;
}
