/*
 * Helpers shared by the Linux section writers: listing and probing folders, resolving link
 * targets, reading udev database values, and appending formatted lines to the report text. Each
 * writer calls heading first, then item, line or note, and finally cutNote with its full count.
 */
#include "report/linux/section.h"

#include "output/layout.h"
#include "report/machine_files.h"
#include "tool/files.h"
#include "tool/text.h"

#include <algorithm>
#include <unistd.h>

namespace harvo::linux_facts {

namespace {

constexpr std::size_t kItemColumn = 30;

}  // namespace

std::vector<std::string> entryNames(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : tavro::platform::folderEntries(folder).value_or(std::vector<tavro::platform::FolderEntry>{}))
        names.push_back(entry.name);
    // Sorting gives every section a stable name order, whatever order the folder listing returns.
    std::sort(names.begin(), names.end());
    return names;
}

bool folderExists(const std::string &folder)
{
    return tavro::platform::folderEntries(folder).has_value();
}

std::string linkName(const std::string &link)
{
    char target[4096];
    const ssize_t length = ::readlink(tavro::platform::onSystem(link), target, sizeof target);
    if (length <= 0)
        return {};
    const std::string text(target, static_cast<std::size_t>(length));
    // With no '/' in the target, find_last_of returns npos and npos + 1 wraps to 0, so the whole
    // target is returned.
    return text.substr(text.find_last_of('/') + 1);
}

std::string udevValue(const std::string &udevData, const std::string &id, const std::string &key)
{
    // Only the first 64 KB of the entry is searched, and the first line that starts with the mark
    // wins.
    const std::string text = tavro::platform::readWholeFile(udevData + "/" + id).substr(0, 65536);
    const std::string mark = "E:" + key + "=";
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        if (text.compare(start, mark.size(), mark) == 0)
            return text.substr(start + mark.size(), end - start - mark.size());
        start = end + 1;
    }
    return {};
}

void heading(std::string &out, const char *name)
{
    out += std::string("[") + name + "]" + kCrLf + kCrLf;
}

void item(std::string &out, const std::string &name, const std::string &value)
{
    if (!value.empty())
        out += padded(name, kItemColumn) + oneLine(value) + kCrLf;
}

void line(std::string &out, const std::string &text)
{
    out += oneLine(text) + kCrLf;
}

void note(std::string &out, const std::string &text)
{
    out += "- " + oneLine(text) + " -" + kCrLf;
}

std::string joined(const std::vector<std::string> &texts, const char *separator)
{
    std::string text;
    for (const std::string &piece : texts)
        if (!piece.empty())
            text += (text.empty() ? "" : separator) + piece;
    return text;
}

void cutNote(std::string &out, std::size_t total)
{
    // For example, a total of 70 with the cap of 64 writes "- 6 more not listed -".
    if (total > kMaxEntries)
        note(out, format("%zu more not listed", total - kMaxEntries));
}

}  // namespace harvo::linux_facts
