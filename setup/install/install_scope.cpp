/*
 * Decides whom an installation is for and what that implies for folders. installer() goes by the
 * effective user or, under the tavro root, by TAVRO_INSTALL_AS; mayWrite judges a destination by
 * its nearest existing folder; perUserDestination builds the per-user program folder under special
 * folder 103. GetSpecialFold, the only command here, combines installer() and shortcutFolder with
 * the application folder.
 */
#include "install/install_scope.h"

#include "install/install_commands.h"

#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c11_shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tavro::setup::install {

namespace {

std::string root() { return platform::tavroRoot(); }

// An empty folder stays empty rather than becoming "/".
std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// "GetSpecialFold"(S, number): as the script command, for whom the
// installation is.
void getSpecialFold(InstallRunner &r)
{
    Script &s = r.script();
    const std::string folder = shortcutFolder(s.argInt(1), installer(), r.text(Text::ExePath));
    s.setStrArg(0, folder.c_str());
}

constexpr Command kCommands[] = {
    {"GetSpecialFold", getSpecialFold},
};

}  // namespace

std::span<const Command> scopeCommands() { return kCommands; }

Installer installer()
{
    // Under a root, only the exact values "root" and "user" count; any other value, or none, gives
    // Plain.
    if (root().empty())
        return ::geteuid() == 0 ? Installer::Root : Installer::User;
    const char *as = std::getenv("TAVRO_INSTALL_AS");
    if (as && std::strcmp(as, "root") == 0)
        return Installer::Root;
    if (as && std::strcmp(as, "user") == 0)
        return Installer::User;
    return Installer::Plain;
}

bool perUserAllowed(int32_t flags)
{
    const int32_t mode = flags & 0xFFFF;
    // For example, 0x10003 is allowed through the flag, 4 through its mode, 3 not at all.
    return (flags & kPerUserAllowed) != 0 || mode == 4 || mode == 5;
}

bool mayWrite(const std::string &folder, Installer who)
{
    const std::string top = root();
    // A user under the root stands for one who owns only their home there.
    if (who == Installer::User && !top.empty() && folder.starts_with(top + "/") &&
        !folder.starts_with(top + "/home/"))
        return false;
    std::string path = folder;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // Walks upward: for missing "/a/b/c" and "/a/b" but existing "/a", the answer is whether "/a"
    // is a folder the user may write and search. A path with no existing part and no slash left
    // gives false.
    for (;;) {
        platform::FileStatus status = platform::fileStatus(path.empty() ? "/" : path);
        if (status.exists())
            return status.isFolder() && ::access(platform::onSystem(path.empty() ? "/" : path), W_OK | X_OK) == 0;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return false;
        path.resize(slash);
    }
}

std::string perUserDestination(const char *company, const char *program, int32_t flags)
{
    const char *local = C11_GetSpecialFolders(103);
    // Empty when special folder 103 is unavailable.
    if (!local || !*local)
        return {};
    const std::string opt = withSlash(local) + "opt/";
    // Path mode 5 gets "<local>/opt/" alone; other modes get "<local>/opt/<company>/<program>/".
    return (flags & 0xFFFF) == 5 ? opt : opt + company + "/" + program + "/";
}

std::string shortcutFolder(int32_t number, Installer who, const std::string &exePath)
{
    if (who == Installer::Root) {
        switch (number) {
        case 1001:
            return {};
        case 1002:
        case 1003:
            // The applications folder is chosen by whether exePath lies below "<root>/usr/".
            return root() + (exePath.starts_with(root() + "/usr/") ? "/usr/share/applications/"
                                                                   : "/usr/local/share/applications/");
        case 1004:
            return withSlash(C11_GetSpecialFolders(5004));
        default:
            break;
        }
    }
    // Non-root installers and numbers without a case above get the library's folder as it is, with
    // null giving empty.
    const char *folder = C11_GetSpecialFolders(number);
    return folder ? folder : "";
}

}  // namespace tavro::setup::install
