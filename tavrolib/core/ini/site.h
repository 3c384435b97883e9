// Site settings: what a technician sets once for every workstation of a
// practice (the database folder, harvo's delivery server), below the
// users' own settings.
//
// They live in the site folder, "tavro/" in special folder 1 (/etc/tavro/;
// under TAVRO_ROOT below the root like every place): first "site.ini",
// which the package installs as a configuration file with every value
// commented out, for hand edits; then each "*.ini" file of "site.d/" in the
// order of their names, written by the package's configuration (the
// database folder of the install question goes to "site.d/database.ini").
// A later file's value wins over an earlier one's. The files are INI text
// in UTF-8, as editors and maintainer scripts write it; values come back in
// the library's code page, one pair of surrounding double quotes removed.
//
// The names are those of the setting's own place:
//   [GENERAL] Db00Path         the database folder (as in the database
//                              program's INI file)
//   [harvo]   FtpServer, ...   the values of SOFTWARE\TAVRO\harvo
//
// A site value is the lowest layer: it counts only where the user's and
// the machine's own settings have none, and without one the program's
// default stays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::ini {

// The site folder with a trailing '/'.
std::string siteFolder();

// The site's value of `key` in `section`; nullopt when no site file has it.
std::optional<std::string> siteValue(std::string_view section, std::string_view key);

// The text `name` of the registry key `keyPath`: the user's value (the
// current user's key), else the machine's, else the site's value of `name`
// in section `siteSection`; nullopt when none has one.
std::optional<std::string> layeredText(const char *keyPath, const char *name, std::string_view siteSection);

// The same for a number: a registry value that is no text; a site value
// of decimal digits only (anything else counts as none).
std::optional<uint32_t> layeredNumber(const char *keyPath, const char *name, std::string_view siteSection);

}  // namespace tavro::ini
