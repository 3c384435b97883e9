#include "platform/places.h"

#include "platform/lasting.h"
#include "platform/private_folder.h"
#include "platform/read_file.h"
#include "platform/system_text.h"
#include "platform/xdg_user_dirs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tavro::platform {

namespace {

// What a special folder is relative to.
enum class Base {
    System,   // an absolute system path (under TAVRO_ROOT when set)
    Home,     // the user's home
    Config,   // $XDG_CONFIG_HOME, ~/.config
    Data,     // $XDG_DATA_HOME, ~/.local/share
    Cache,    // $XDG_CACHE_HOME, ~/.cache
    Temp,     // the user's own folder below $TMPDIR or /tmp
    UserDir,  // an XDG user folder: `path` is its key, `fallback` its usual name in the home
};

struct Place {
    int number;
    Base base;
    const char *path;
    const char *fallback = nullptr;
    bool onlyWhenPresent = false;  // the number names the folder only while it exists
};

// The whole mapping. Numbers missing here name no place on this system and
// give the empty text: cookies, favorites, history, CD burning, administrative
// tools, send-to, recent, controls, drives, network, printers, the common
// favorites, media, desktop, documents, templates and alternate start-up, and
// 201, which the path system composes from 200 and its company and program.
// 200 is the user's store of files that programs wrote below the program-files
// folder (the layout mirrors the system's places below it); it counts only
// while it exists.
constexpr Place places[] = {
    {0, Base::System, "/"},
    {1, Base::System, "/etc"},
    {2, Base::System, "/opt"},
    {3, Base::System, "/usr/lib"},
    {10, Base::Temp, ""},
    {100, Base::Config, ""},
    {103, Base::Home, ".local"},
    {104, Base::Data, ""},
    {105, Base::Cache, ""},
    {107, Base::UserDir, "PICTURES", "Pictures"},
    {108, Base::UserDir, "MUSIC", "Music"},
    {109, Base::UserDir, "VIDEOS", "Videos"},
    {200, Base::Data, "VirtualStore", nullptr, true},
    {1001, Base::UserDir, "DESKTOP", "Desktop"},
    {1002, Base::Data, "applications"},
    {1003, Base::Data, "applications"},
    {1004, Base::Config, "autostart"},
    {1006, Base::UserDir, "DOCUMENTS", "Documents"},
    {1007, Base::UserDir, "TEMPLATES", "Templates"},
    {1099, Base::Data, "Trash"},
    {2004, Base::System, "/usr/share/fonts"},
    {4002, Base::System, "/opt"},
    {4100, Base::System, "/var/lib"},
    {5002, Base::System, "/usr/share/applications"},
    {5003, Base::System, "/usr/share/applications"},
    {5004, Base::System, "/etc/xdg/autostart"},
};

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// `folder` + '/' + `name`; empty when the folder is unknown.
std::string join(const std::string &folder, std::string_view name)
{
    if (folder.empty() || name.empty())
        return folder;
    return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

// An absolute path from the environment; empty when unset or relative.
std::string absoluteEnv(const char *name)
{
    const char *value = std::getenv(name);
    if (!value || value[0] != '/')
        return {};
    return withoutTrailingSlashes(value);
}

std::string passwdHome()
{
    std::vector<char> buf(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return withoutTrailingSlashes(found->pw_dir);
}

// The user's own temporary folder: "tavro-UID/tmp" below $TMPDIR or /tmp,
// both levels private (the first is the runtime folder's fallback too). The
// machine's temporary folder is shared by every user of the workstation,
// and a name there may have been taken first by another user or planted as
// a link: then this program makes a new private folder of its own, once,
// and says so.
std::string userTemporaryFolder()
{
    static Lasting<std::string> own;
    static std::mutex making;
    std::lock_guard lock(making);
    // Once refused, the program keeps its own folder for the rest of the run.
    if (!own->empty())
        return *own;
    const std::string user = temporaryBase() + "tavro-" + std::to_string(::geteuid());
    if (makePrivateFolder(user) && makePrivateFolder(user + "/tmp"))
        return user + "/tmp";
    *own = makeUniquePrivateFolder(user + "-");
    static bool said = false;
    if (!std::exchange(said, true))
        std::fprintf(stderr,
                     "tavro: refusing the temporary folder %s: it is not a private folder of this user "
                     "(made by another user, or a link); %s%s\n",
                     user.c_str(), own->empty() ? "no private folder could be made either" : "using ",
                     own->c_str());
    return *own;
}

// Resolves places for one call: under TAVRO_ROOT nothing of the environment but
// the root itself is read.
class Resolver {
public:
    Resolver() : root_(systemRoot()) {}

    std::string home() const
    {
        if (!root_.empty())
            return root_ + "/home";
        std::string home = absoluteEnv("HOME");
        return home.empty() ? passwdHome() : home;
    }

    std::string xdg(const char *variable, const char *fallback) const
    {
        std::string value = root_.empty() ? absoluteEnv(variable) : std::string();
        return value.empty() ? join(home(), fallback) : value;
    }

    std::string temp() const
    {
        if (!root_.empty()) {
            // Under a private root nobody else provides the temporary folder.
            std::string path = root_ + "/tmp";
            ::mkdir(path.c_str(), 0700);
            return path;
        }
        return userTemporaryFolder();
    }

    // An XDG user folder from user-dirs.dirs: "$HOME/..." or an absolute path
    // (under the root when set); anything else gives the usual folder.
    std::string userDir(const char *key, const char *fallback) const
    {
        std::string config = xdg("XDG_CONFIG_HOME", ".config");
        std::string value = config.empty() ? std::string()
                                           : xdgUserDirValue(readWholeFile(fromSystem(config + "/user-dirs.dirs")), key);
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            std::string_view rest = std::string_view(value).substr(5);
            while (rest.starts_with('/'))
                rest.remove_prefix(1);
            return join(home(), rest);
        }
        if (value.starts_with('/'))
            return root_ + withoutTrailingSlashes(value);
        return join(home(), fallback);
    }

    std::string resolve(const Place &place) const
    {
        switch (place.base) {
        case Base::System:
            return root_ + place.path;
        case Base::Home:
            return join(home(), place.path);
        case Base::Config:
            return join(xdg("XDG_CONFIG_HOME", ".config"), place.path);
        case Base::Data:
            return join(xdg("XDG_DATA_HOME", ".local/share"), place.path);
        case Base::Cache:
            return join(xdg("XDG_CACHE_HOME", ".cache"), place.path);
        case Base::Temp:
            return temp();
        case Base::UserDir:
            return userDir(place.path, place.fallback);
        }
        return {};
    }

private:
    std::string root_;
};

}  // namespace

std::string tavroRoot()
{
    return fromSystem(systemRoot());
}

std::string systemRoot()
{
    const char *value = std::getenv("TAVRO_ROOT");
    if (!value || !*value)
        return {};
    std::string root = value;
    if (root[0] != '/') {
        std::error_code ec;
        root = std::filesystem::absolute(root, ec).string();
    }
    root = withoutTrailingSlashes(root);
    return root == "/" ? std::string() : root;
}

std::string temporaryBase()
{
    std::string tmpdir = absoluteEnv("TMPDIR");
    std::error_code ec;
    if (tmpdir.empty() || !std::filesystem::is_directory(tmpdir, ec))
        tmpdir = "/tmp";
    return tmpdir.ends_with('/') ? tmpdir : tmpdir + '/';
}

std::string specialFolder(int number)
{
    for (const Place &place : places) {
        if (place.number != number)
            continue;
        std::string path = Resolver().resolve(place);
        std::error_code ec;
        if (path.empty() || (place.onlyWhenPresent && !std::filesystem::is_directory(path, ec)))
            return {};
        return fromSystem(path.ends_with('/') ? path : path + '/');
    }
    return {};
}

}  // namespace tavro::platform
