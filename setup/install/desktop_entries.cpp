// The keys of a desktop entry beyond those a shortcut writes, for the
// applications menu and the desktop: its name and comment in each language
// of the product's texts, its categories.
//
//   "sSetDesktopEntryKey"(res, file, key, value): key = value in the entry's
//   group, replaced when there, else added at the group's end.
//   "sSetDesktopEntryList"(res, file, key, item[, item ...]): key = a list,
//   each item followed by ';' ("Categories", "Keywords"); a script's quoted
//   text cannot hold the ';' itself.
//   "sSetDesktopEntryText"(res, file, key, number): key = the product's text
//   `number` in English, and key[xx] in each language of the product's
//   texts (setup.mls of the installation source) that has a locale code.
//
// res = 1 when the entry was written, else 0 (a file that is no desktop
// entry, or one that cannot be written). Values are the library's texts;
// an entry holds UTF-8, so they are converted on the way in.
#include "install/install_commands.h"

#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c07_language.h"

#include <string>
#include <utility>
#include <vector>

namespace tavro::setup::install {

namespace {

constexpr const char *kGroup = "[Desktop Entry]";
// A spare text table for reading the product's texts language by language
// (0 holds them in the window's language, 1 setup's own).
constexpr int32_t kEntryTable = 2;
// The languages of the suite's texts and their locale codes.
constexpr std::pair<char, const char *> kLocales[] = {{'C', "cs"}, {'E', "en"}};

// The value as an entry writes it: one line, backslashes escaped.
std::string entryValue(const std::string &value)
{
    std::string out;
    for (char c : platform::toSystem(value)) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// Sets key=value lines in the entry's group of `file`.
bool setKeys(const std::string &file, const std::vector<std::pair<std::string, std::string>> &keys)
{
    if (!platform::fileStatus(file).isFile())
        return false;
    std::vector<std::string> lines;
    const std::string text = platform::readWholeFile(file);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    size_t group = 0;
    while (group < lines.size() && lines[group] != kGroup)
        ++group;
    if (group == lines.size())
        return false;
    for (const auto &[key, value] : keys) {
        const std::string line = key + "=" + entryValue(value);
        size_t at = group + 1;
        while (at < lines.size() && !lines[at].starts_with('[') && !lines[at].starts_with(key + "="))
            ++at;
        if (at < lines.size() && lines[at].starts_with(key + "=")) {
            lines[at] = line;
            continue;
        }
        // The group's end, before the blank lines that close it.
        while (at > group + 1 && lines[at - 1].empty())
            --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    }
    std::string out;
    for (const std::string &line : lines)
        out += line + "\n";
    return platform::writeFile(file, out, platform::fileStatus(file).mode);
}

void setDesktopEntryKey(InstallRunner &r)
{
    Script &s = r.script();
    const bool written = setKeys(s.argText(1), {{s.argText(2), s.argText(3)}});
    if (!written)
        r.reportFailure("The desktop entry %s cannot be written", s.argText(1));
    s.setIntArg(0, written ? 1 : 0);
}

void setDesktopEntryList(InstallRunner &r)
{
    Script &s = r.script();
    std::string list;
    for (int32_t i = 3; s.hasArg(i); ++i)
        if (*s.argText(i))
            list += std::string(s.argText(i)) + ";";
    const bool written = setKeys(s.argText(1), {{s.argText(2), list}});
    if (!written)
        r.reportFailure("The desktop entry %s cannot be written", s.argText(1));
    s.setIntArg(0, written ? 1 : 0);
}

void setDesktopEntryText(InstallRunner &r)
{
    Script &s = r.script();
    const std::string key = s.argText(2);
    const int32_t number = s.argInt(3);
    char texts[261];
    sourcePath(r, "setup.mls", texts);
    // The product's texts in each language; the window's language is set
    // back afterwards.
    const char current = C07_GetJazyk(nullptr);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto &[letter, locale] : kLocales) {
        C07_SetJazyk(letter, 0);
        if (C07_GetJazyk(nullptr) != letter || !C07_TxInit2(0, 0, texts, 0, kEntryTable))
            continue;
        const std::string text = C07_Tx2(number, 0, kEntryTable);
        if (text.empty())
            continue;
        if (letter == 'E')
            keys.emplace_back(key, text);
        keys.emplace_back(key + "[" + locale + "]", text);
    }
    C07_SetJazyk(current, 0);
    C07_TxInit3(1, 1, nullptr, 0, kEntryTable, 0);
    const bool written = !keys.empty() && setKeys(s.argText(1), keys);
    if (!written)
        r.reportFailure("The desktop entry %s cannot be given text %d", s.argText(1), number);
    s.setIntArg(0, written ? 1 : 0);
}

const Command kCommands[] = {
    {"sSetDesktopEntryKey", setDesktopEntryKey},
    {"sSetDesktopEntryList", setDesktopEntryList},
    {"sSetDesktopEntryText", setDesktopEntryText},
};

}  // namespace

std::span<const Command> desktopEntryCommands() { return kCommands; }

}  // namespace tavro::setup::install
