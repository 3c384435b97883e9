// Appending text to a log file.
#pragma once

#include "platform/unique_fd.h"

#include <string>
#include <string_view>

namespace tavro::platform {

// Appends `text` to the file `path` (created with mode 0644 less the umask
// when missing, group-writable in the shared place: shared_place.h) in one write, so lines of programs appending at the same
// time do not interleave. False on any failure.
bool appendToFile(const std::string &path, std::string_view text);

// A file kept open for appending, for a stream of lines that should cost one
// write each. Every append is a single write at the end of the file
// (O_APPEND), so lines of programs appending to the same file at the same
// time stay whole, as with appendToFile.
class AppendFile {
public:
    AppendFile() = default;

    // Opens `path` for appending, creating it with mode 0644 less the umask
    // when missing (group-writable in the shared place); refuses a symbolic link. False on failure, leaving the
    // file closed.
    bool open(const std::string &path);
    bool isOpen() const { return fd_.valid(); }
    void close() { fd_.reset(); }

    // Appends `text` in one write; false on any failure or a short write.
    bool append(std::string_view text);

    // Whether the open file still has a name. A removed file takes appends
    // without complaint, so a holder asks this to notice that its file is
    // gone. One fstat; false when the file is closed.
    bool stillNamed() const;

private:
    UniqueFd fd_;
};

}  // namespace tavro::platform
