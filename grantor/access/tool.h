// The routine behind every button: checks the object and the user, runs
// the access-control tool, and builds the text the memo shows.
#pragma once

#include "access/command.h"
#include "access/messages.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace grantor {

enum class RunStatus {
    Done,      // the tool ended with code 0
    NoObject,  // no object given, or one that is neither a folder nor a file
    NoUser,    // a grant without a user name
    BadUser,   // a user name that is invalid or unknown
    Failed,    // the tool is missing, could not start or reported an error
};

struct RunResult {
    RunStatus status = RunStatus::Failed;
    // What the memo holds afterwards: the legend and the listing after a
    // shown listing, else the object and failure lines (empty when the
    // routine stopped before them).
    QString text;
    // A shown listing as the tool gave it, without the legend.
    QString listing;
    // The file system of the object ("ext4"); empty when not told.
    QString fileSystem;
};

// Translation of the bytes 128..255 of a listing.
using CharacterTable = std::array<unsigned char, 128>;

// The table of "grantor.cpt" in `folder` (with its trailing '/'): the
// identity with the file's first 128 bytes loaded over it. Nothing when
// there is no such file.
std::optional<CharacterTable> loadCharacterTable(const std::string &folder);

// The tool's listing as text: UTF-8, or, with a table, its bytes 128..255
// translated and the result read in the library's code page.
QString decodeListing(std::string bytes, const std::optional<CharacterTable> &table);

// The type of the file system that holds `path` as the mount table names
// it ("ext4", "proc", ...); empty when it cannot be told.
QString fileSystemOf(const std::string &path);

// Where the listing goes: the temporary folder + "$grantor.$$$".
std::string listingFile();

class AccessTool {
public:
    // `notify` shows a message the user must see (a panel, or standard
    // error without a window).
    AccessTool(Language language, std::function<void(const QString &)> notify);

    // Runs `action` on `object` for `user`; with `show` a successful
    // listing comes back behind the legend.
    RunResult run(const QString &object, const QString &user, Action action, bool show);

    Language language() const { return language_; }

private:
    bool runTool(const std::vector<std::string> &words, const std::string &output);

    Language language_;
    std::function<void(const QString &)> notify_;
};

}  // namespace grantor
