// A new file of the target folder written slowly, the way a scanner or a
// camera program fills its output: piece by piece with pauses, each piece
// flushed so that others see the file grow. The file is created under a
// numbered name that nothing holds yet (never replacing a file), and an
// unfinished file is removed, so the folder never keeps a half picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace acquire {

// Makes the pauses of every file end early once SIGINT or SIGTERM arrived.
void stopOnSignals();
bool stopRequested();

class PacedFile {
public:
    PacedFile() = default;
    PacedFile(const PacedFile &) = delete;
    PacedFile &operator=(const PacedFile &) = delete;
    ~PacedFile();

    // Creates `folder`/`stem`-N`extension` with the smallest N from 1 that
    // is free. False with `error` when the folder takes no new file.
    bool create(const std::string &folder, const std::string &stem, const std::string &extension, std::string &error);

    bool write(std::span<const uint8_t> bytes);
    // Moves the write position like fseek; false on failure.
    bool seek(int64_t offset, int whence);
    int64_t position() const;

    // Flushes what was written and waits `delayMs`; false when a stop was
    // requested or the flush failed.
    bool pause(int delayMs);

    // Writes `bytes` in `pieces` parts with a pause between them.
    bool writeInPieces(std::span<const uint8_t> bytes, int pieces, int delayMs);

    // Closes the file; true when every byte reached it. Afterwards the file
    // stays; otherwise it is removed with this object.
    bool finish();

    const std::string &path() const { return path_; }

private:
    std::FILE *file_ = nullptr;
    std::string path_;
    bool finished_ = false;
};

}  // namespace acquire
