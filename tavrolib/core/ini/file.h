// One INI file on disk, shared with other processes.
//
// Reads use the last parsed content while the file is unchanged on disk.
// Writes take the file's lock, start from its current content and replace
// it whole (platform/locked_update.h), so concurrent writers lose nothing.
#pragma once

#include "core/ini/document.h"
#include "platform/file_snapshot.h"

#include <functional>
#include <string>

namespace tavro::ini {

class File {
public:
    explicit File(std::string path) : path_(std::move(path)) {}

    const std::string &path() const { return path_; }

    // The current content; a missing or unreadable file reads as empty.
    const Document &document();

    // Clears the file's read-only state, then changes it under its lock:
    // `change` edits the current content and tells whether it changed
    // anything; only then is the file written. False when the file stays
    // read-only or cannot be written.
    bool update(const std::function<bool(Document &)> &change);

private:
    void load(const platform::FileSnapshot &snapshot);
    bool current(const platform::FileSnapshot &snapshot) const;

    std::string path_;
    bool loaded_ = false;
    bool exists_ = false;
    platform::FileStamp stamp_;
    Document document_;
};

}  // namespace tavro::ini
