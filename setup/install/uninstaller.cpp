#include "install/uninstaller.h"

#include "install/install_commands.h"
#include "script/loading.h"

#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"


namespace tavro::setup {

namespace {

constexpr const char *kProgramName = "setup";
constexpr const char *kScriptName = "sp.sqs";

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A name the marker may list: one file in the folder, never a path.
bool plainName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<std::string> InstallUninstaller(InstallRunner &runner, const std::string &folderText)
{
    const std::string folder = withSlash(folderText);
    if (folder.empty() || !platform::makeFolders(folder)) {
        runner.reportFailure("The uninstaller's folder %s cannot be created", folder.c_str());
        return {};
    }
    // What to copy, as (source, name in the folder): the program and its
    // manifest, the script, then the source's own top-level files.
    std::vector<std::pair<std::string, std::string>> files;
    const std::string self = platform::executablePath();
    files.emplace_back(self, kProgramName);
    if (platform::fileStatus(self + ".manifest").isFile())
        files.emplace_back(self + ".manifest", std::string(kProgramName) + ".manifest");
    char script[261];
    ScriptFileName(C04_GetApplicationPath(), script);
    files.emplace_back(script, kScriptName);
    const std::string source = withSlash(runner.text(Text::InstallFromPath));
    const std::string selfName = platform::baseName(self), scriptName = platform::baseName(script);
    if (auto entries = platform::folderEntries(source)) {
        for (const platform::FolderEntry &entry : *entries)
            if (!entry.folder && entry.name != selfName && entry.name != selfName + ".manifest" &&
                entry.name != scriptName && entry.name != kUninstallerMarker &&
                platform::fileStatus(source + entry.name).isFile())
                files.emplace_back(source + entry.name, entry.name);
    }
    std::vector<std::string> names;
    std::string marker;
    for (const auto &[from, name] : files) {
        if (!platform::copyFile(from, folder + name, true)) {
            runner.reportFailure("The uninstaller's file %s cannot be copied into %s", from.c_str(), folder.c_str());
            return {};
        }
        names.push_back(name);
        marker += name + "\n";
    }
    if (!platform::writeFile(folder + kUninstallerMarker, marker)) {
        runner.reportFailure("The uninstaller's marker cannot be written in %s", folder.c_str());
        return {};
    }
    names.push_back(kUninstallerMarker);
    return names;
}

bool RemoveUninstaller(const std::string &folderText)
{
    const std::string folder = withSlash(folderText);
    const std::string marker = folder + kUninstallerMarker;
    if (folder.empty() || !platform::fileStatus(marker).isFile())
        return false;
    const std::string list = platform::readWholeFile(marker);
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find('\n', start);
        end = end == std::string::npos ? list.size() : end;
        if (const std::string name = list.substr(start, end - start); plainName(name))
            platform::removeFile(folder + name);
        start = end + 1;
    }
    platform::removeFile(marker);
    platform::removeFolder(folder);
    const bool gone = !platform::fileStatus(folder).exists();
    if (gone) {
        // The folder above it (the suite's folder of uninstallers) when nothing else is there.
        const std::string above = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
        if (auto entries = platform::folderEntries(above); entries && entries->empty())
            platform::removeFolder(above);
    }
    C16_ErrWatch(0, (std::string(gone ? "The uninstaller was removed: " : "The uninstaller was not removed: ") + folder).c_str(),
                 gone ? C16_LEVEL_ACTIVITY : C16_LEVEL_WARNING, 0, 1, 1);
    return gone;
}

namespace install {

namespace {

// "sInstallUninstaller"(res, folder): res 1 when the uninstaller is in the
// folder, else 0.
void installUninstaller(InstallRunner &r)
{
    Script &s = r.script();
    s.setIntArg(0, InstallUninstaller(r, s.argText(1)).empty() ? 0 : 1);
}

// "sUninstallUninstaller"(res, folder): the last command of an
// uninstallation. res 1 when removed, 1000 when no uninstaller was there,
// else 0. The running program may be that copy: its file goes, the process
// keeps running.
void uninstallUninstaller(InstallRunner &r)
{
    Script &s = r.script();
    const std::string folder = s.argText(1);
    const bool there = platform::fileStatus(withSlash(folder) + kUninstallerMarker).isFile();
    s.setIntArg(0, !there ? 1000 : RemoveUninstaller(folder) ? 1 : 0);
}

const Command kCommands[] = {
    {"sInstallUninstaller", installUninstaller},
    {"sUninstallUninstaller", uninstallUninstaller},
};

}  // namespace

std::span<const Command> uninstallerCommands() { return kCommands; }

}  // namespace install

}  // namespace tavro::setup
