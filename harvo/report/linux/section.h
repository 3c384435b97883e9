// What the Linux readers of the system-information export share: the
// section layout ("[Name]", a blank line, the lines, a blank line), the
// entries of a sysfs or procfs folder, the name a link points to, udev's
// database entry of a device, and the cap on the lines of one section.
//
// Every reader returns UTF-8 text with CR LF line ends, as its sources are.
// A source that is not there gives one line that says so.
#pragma once

#include <string>
#include <vector>

namespace harvo::linux_facts {

// At most this many entries per section; a line tells how many were left.
inline constexpr std::size_t kMaxEntries = 64;

// The sorted names in `folder`; empty when it cannot be read.
std::vector<std::string> entryNames(const std::string &folder);
bool folderExists(const std::string &folder);

// The last part of the target of the link `link` ("e1000e" for a driver);
// empty when it is no link.
std::string linkName(const std::string &link);

// The value of "E:KEY=" in udev's database entry `id` ("+pci:0000:00:02.0",
// "c189:1") under `udevData` (/run/udev/data); empty when not there.
std::string udevValue(const std::string &udevData, const std::string &id, const std::string &key);

// The non-empty `texts` joined by `separator`.
std::string joined(const std::vector<std::string> &texts, const char *separator);

void heading(std::string &out, const char *name);
// "name" padded to the item column, then the value; nothing when empty.
void item(std::string &out, const std::string &name, const std::string &value);
void line(std::string &out, const std::string &text);
// "- " + text + " -", for a source that is not there or holds nothing.
void note(std::string &out, const std::string &text);
// The line after a cut section, when `total` is above the cap.
void cutNote(std::string &out, std::size_t total);

}  // namespace harvo::linux_facts
