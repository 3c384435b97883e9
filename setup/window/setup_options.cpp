/*
 * Reads setup's program parameters from the library's command-line store into a SetupOptions, and
 * finds command-line words that name no switch. FromCommandLine asks the store for each switch,
 * and a non-null answer means the switch was given. The unattended mode can also come from an
 * environment variable. IsKnownSwitch matches the start of a word against the kSwitches table,
 * ignoring letter case, and UnknownSwitch uses it, then leaves out words that look like paths.
 */
#include "window/setup_options.h"

#include "tool/text.h"

#include "tavrolib/c00_frame.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace tavro::setup::window {

namespace {

bool given(const char *name) { return C00_GetCmdLineParam(name, 3) != nullptr; }

bool unattendedByEnvironment()
{
    const auto value = platform::environmentValue(kUnattendedVariable);
    // Only the exact value "1" turns the mode on; an unset variable or any other value leaves it
    // off.
    return value && *value == "1";
}

std::string folderWithSeparator(const char *value)
{
    std::string folder = value;
    // An empty value stays empty, so appFolder keeps meaning "none"; "/opt/app" becomes
    // "/opt/app/", while a value ending in either separator is kept as it is.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

constexpr std::array kSwitches = {"/mtol:", "/mtol@:", "/mtolex:", "/mtolex@:", "/dbgpath:", "/uninstall",
                                  "/debug", "/path:", "/sfile:", "/deldel", "/lang:", "/$i:", "/x0:", "/y0:",
                                  "/test", "/>", "/auto", "/qqq", "/@inimod:", "/@noinimod", "/psim:", "/psia:"};

// A prefix test: a longer word such as "/DEBUG2" matches "/debug". The cast to unsigned char keeps
// tolower defined for bytes above 127.
bool startsWithNoCase(std::string_view word, std::string_view name)
{
    if (word.size() < name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

}  // namespace

bool IsKnownSwitch(std::string_view word)
{
    for (std::string_view name : kSwitches)
        if (startsWithNoCase(word, name))
            return true;
    return false;
}

std::string UnknownSwitch(const char *word)
{
    const std::string_view text = word;
    if (!text.starts_with('/') || IsKnownSwitch(text))
        return {};
    // The name is the text before the first colon, or the whole word when there is none; a second
    // slash there, as in "/home/user/x", marks a path.
    const std::string_view name = text.substr(0, text.find(':'));
    if (name.find('/', 1) != std::string_view::npos)
        return {};
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing.
    if (std::filesystem::exists(std::filesystem::path(text), error))
        return {};
    return std::string(text);
}

char LanguageParameter()
{
    const char *value = C00_GetCmdLineParam("/lang:", 3);
    // An empty value after "/lang:" also gives 0, the same as an absent switch.
    return value && *value ? value[0] : 0;
}

SetupOptions SetupOptions::FromCommandLine()
{
    SetupOptions o;
    o.uninstall = given("/uninstall");
    o.debug = given("/debug");
    o.deldel = given("/deldel");
    o.test = given("/test");
    o.unattended = given("/auto") || unattendedByEnvironment();
    const char *path = C00_GetCmdLineParam("/path:", 3);
    const char *debugPath = C00_GetCmdLineParam("/dbgpath:", 3);
    // An empty "/path:" still sets pathGiven, and "/dbgpath:" then supplies the folder.
    o.pathGiven = path != nullptr;
    if (path && *path)
        o.appFolder = folderWithSeparator(path);
    else if (debugPath && *debugPath)
        o.appFolder = folderWithSeparator(debugPath);
    o.language = LanguageParameter();
    // "/y0:" is read only together with "/x0:", and atoi turns text that is not a number into 0.
    if (const char *x = C00_GetCmdLineParam("/x0:", 3)) {
        o.positionGiven = true;
        o.x0 = std::atoi(x);
        const char *y = C00_GetCmdLineParam("/y0:", 3);
        o.y0 = y ? std::atoi(y) : 0;
    }
    return o;
}

}  // namespace tavro::setup::window
