// A new version of a file, written to a temporary file beside it and put in
// its place only when complete: readers see the old file or the whole new
// one, never a torn one, and a failed write leaves the old file as it was.
#pragma once

#include "platform/unique_fd.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include <sys/types.h>

namespace tavro::platform {

// The name prefix of the temporary files of replacements.
inline constexpr const char *kReplacementPrefix = ".~tavro";

class ReplacementFile {
public:
    // Starts a new version of `target` in the target's folder. It gets the
    // permission bits of the current file, or for a new file 0666 less the
    // process umask (as it was when the batch began, while one lives). In
    // the shared place (shared_place.h) the group also gets the owner's
    // bits, in this form and the next.
    explicit ReplacementFile(std::string target);
    // The same for a caller that knows the new version's permission bits:
    // it is written with the owner's read and write permission and gets
    // `mode` when committed, after everything else was set on it.
    ReplacementFile(std::string target, mode_t mode);
    // An uncommitted temporary file is removed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    bool write(const void *data, std::size_t size);
    // Flushes the new version and renames it over the target; with
    // `replace` false it fails, leaving everything as it was, when the
    // target exists.
    bool commit(bool replace = true);

private:
    // Creates the temporary file; false when it cannot be.
    bool open();

    std::string target_;
    std::string temp_;
    UniqueFd fd_;
    int commitMode_ = -1;  // the bits set on commit, -1 for none
};

// A write of a batch that did not reach the disk: the file, or for a file
// system whose flush failed the first folder the batch wrote to on it; and
// the system's error number.
struct FlushFailure {
    std::string path;
    bool fileSystem = false;
    int error = 0;
};

// Many replacements at once (an installation): while a batch lives on this
// thread, each replacement is renamed into place without being flushed on
// its own; its blocks are started towards the disk by a thread of the
// batch, a group of files at a time, while the next files are written, and
// the batch flushes the file systems they went to once, when it ends. A
// killed process still leaves each file old or new. Batches nest; the
// outermost one flushes. The outermost batch also reads the process umask
// once for all its new files.
class FlushBatch {
public:
    FlushBatch();
    // Ends the batch as finish() does, dropping its answer.
    ~FlushBatch();
    FlushBatch(const FlushBatch &) = delete;
    FlushBatch &operator=(const FlushBatch &) = delete;

    // Ends the batch: waits until the writing of every file has started,
    // then flushes each file system written to. Returns what did not reach
    // the disk: a file whose writing or closing failed, a file system whose
    // flush failed (it reports the write errors it met since the batch
    // first wrote to it, even those another program's flush saw first).
    // Empty when everything did, and for a batch inside another: the
    // outermost one flushes and answers. Once only.
    std::vector<FlushFailure> finish();

    // Notes the folder of a replacement that still has to reach the disk.
    static bool note(const std::string &folder);
    // Starts the blocks of the complete file `file`, open as `fd`, towards
    // the disk without waiting for them; the caller keeps and closes `fd`.
    // Only while a batch lives.
    static void startWriting(int fd, const std::string &file);

    mode_t umask() const { return umask_; }

private:
    class Writer;
    struct Folder {
        std::string path;
        dev_t device;
        // Open from the batch's first write to the file system on: its
        // flush then reports every write error met since.
        UniqueFd fd;
    };
    FlushBatch *outer_;
    bool finished_ = false;
    mode_t umask_ = 022;
    std::vector<Folder> folders_;  // one per file system
    std::vector<FlushFailure> failures_;  // of files this thread started itself
    std::unique_ptr<Writer> writer_;  // started with the first file
};

// Writes all of `data` to `fd`; false on any failure.
bool writeAll(int fd, const void *data, std::size_t size);
// The same at `offset`, leaving the file position alone.
bool writeAllAt(int fd, const void *data, std::size_t size, off_t offset);

// Renames `from` to `to` unless `to` exists.
bool renameNoReplace(const std::string &from, const std::string &to);

}  // namespace tavro::platform
