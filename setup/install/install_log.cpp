// The install log: entries appended to folder + file ("install.log" by
// default) for an installation (time, the product's entry of the product
// list, the application folder, the date and version of the version text)
// and for an uninstallation. The installer never reads the log back.
#include "install/install_commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c07_language.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavro::setup::install {

namespace {

const std::string kIndent(32, ' ');

// The entry of the product list (language texts 320 to 419, up to the first
// empty text or one beginning with '#') that begins with "[nr]"; "-" when
// there is none.
std::string productEntry(int32_t number)
{
    char keyText[16];
    std::snprintf(keyText, sizeof keyText, "[%d]", number);
    const std::string key = keyText;
    for (int32_t text = 320; text <= 419; ++text) {
        const char *entry = C07_Tx2(text, 0, 0);
        if (!entry || !*entry || entry[0] == '#')
            break;
        if (std::strncmp(entry, key.c_str(), key.size()) == 0)
            return entry;
    }
    return "-";
}

// The line "[YYYY/MM/DD] version" from the first date in `version` (at most
// 420 characters); empty when it holds no date.
std::string versionLine(const char *version)
{
    std::string text(version, strnlen(version, 420));
    auto digits = [&](size_t at, size_t count) {
        for (size_t i = at; i < at + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return false;
        return true;
    };
    for (size_t at = 0; at + 10 <= text.size(); ++at) {
        if (text[at] < '1' || text[at] > '9' || !digits(at, 4) || text[at + 4] != '/' || !digits(at + 5, 2) ||
            text[at + 7] != '/' || !digits(at + 8, 2))
            continue;
        std::string line = kIndent + "[" + text.substr(at, 10) + "] ";
        size_t from = at + 11;
        while (from < text.size() && static_cast<unsigned char>(text[from]) <= ' ')
            ++from;
        size_t to = from;
        while (to < text.size() && static_cast<unsigned char>(text[to]) >= ' ')
            ++to;
        if (from < text.size())
            line += text.substr(from, to - from);
        return line + "\r\n";
    }
    return "";
}

void append(InstallRunner &r, const std::string &entry)
{
    Script &s = r.script();
    const char *folder = s.argText(0);
    if (std::strlen(folder) < 2)
        return;
    char log[261];
    folderPath(folder, *s.argText(1) ? s.argText(1) : "install.log", log);
    int32_t size = static_cast<int32_t>(entry.size());
    if (C00_SaveFile(log, entry.data(), size, C00_SAVE_APPEND, 0, 0, 0) != size)
        r.reportFailure("The install log %s cannot be written", log);
}

std::string now() { return C00_GetCurrentTime(nullptr, 1, 4); }

void logInstall(InstallRunner &r)
{
    append(r, now() + " I: " + productEntry(r.integer(Int::ProductNr)) + "\r\n" + kIndent + r.text(Text::ExePath) +
                  "\r\n" + versionLine(r.host().versionText()));
}

void logUninstall(InstallRunner &r)
{
    append(r, now() + " U: " + r.text(Text::ExePath) + " :: UNINSTALLED\r\n");
}

constexpr Command kCommands[] = {
    {"sWriteToLogInstall", logInstall},
    {"sWriteToLogUninstall", logUninstall},
};

}  // namespace

std::span<const Command> logCommands() { return kCommands; }

}  // namespace tavro::setup::install
