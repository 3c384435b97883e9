/*
 * Writes one new file slowly through stdio, with a process-wide stop flag, set by SIGINT or
 * SIGTERM, that cuts pauses short. A PacedFile is created under the first free numbered name. It
 * is then written directly (write, seek and position serve FFmpeg's I/O callbacks) or in paced
 * pieces. It stays only if finish completes; otherwise the destructor closes and deletes it.
 */
#include "paced_file.h"

#include "tool/files.h"
#include "tool/text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace acquire {
namespace {

// volatile sig_atomic_t is the type a signal handler may set portably; the handler does nothing
// else.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int)
{
    stopSignal = 1;
}

}  // namespace

void stopOnSignals()
{
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool stopRequested()
{
    return stopSignal != 0;
}

PacedFile::~PacedFile()
{
    if (file_)
        std::fclose(file_);
    // Any file that finish did not complete is deleted, including one whose final flush or close
    // failed.
    if (!path_.empty() && !finished_)
        tavro::platform::removeFile(tavro::platform::fromSystem(path_));
}

bool PacedFile::create(const std::string &folder, const std::string &stem, const std::string &extension,
                       std::string &error)
{
    // Names are tried from 1 upward: with still-1.jpg and still-2.jpg present, still-3.jpg is
    // created.
    for (int n = 1; n < 1000000; ++n) {
        const std::string path = folder + "/" + stem + "-" + std::to_string(n) + extension;
        // "x": created here or not at all, so a file someone else holds is
        // never written over.
        file_ = std::fopen(path.c_str(), "wbx");
        if (file_) {
            path_ = path;
            return true;
        }
        // Any failure other than an existing name, such as a missing folder or no permission, ends
        // the search at once with that reason.
        if (errno != EEXIST) {
            error = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    error = "no free name for " + stem + extension + " in " + folder;
    return false;
}

bool PacedFile::write(std::span<const uint8_t> bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool PacedFile::seek(int64_t offset, int whence)
{
    return std::fseek(file_, long(offset), whence) == 0;
}

int64_t PacedFile::position() const
{
    return std::ftell(file_);
}

// The flush lets others see the piece before the wait. Sleeping in slices of at most 20 ms lets a
// signal end the wait within about that time, and the final check reports a stop that came during
// the wait.
bool PacedFile::pause(int delayMs)
{
    if (std::fflush(file_) != 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    while (!stopRequested() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            until - std::chrono::steady_clock::now(), std::chrono::milliseconds(20)));
    return !stopRequested();
}

bool PacedFile::writeInPieces(std::span<const uint8_t> bytes, int pieces, int delayMs)
{
    // Rounds up so the pieces cover every byte: 10 bytes in 4 pieces gives pieces of 3, 3, 3 and
    // 1. The minimum of 1 keeps the loop moving, and empty bytes write nothing and return true.
    // pieces must be above 0.
    const size_t piece = std::max<size_t>(1, (bytes.size() + size_t(pieces) - 1) / size_t(pieces));
    for (size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0 && !pause(delayMs))
            return false;
        if (!write(bytes.subspan(at, std::min(piece, bytes.size() - at))))
            return false;
    }
    return true;
}

// Both the flush and the close are attempted, and file_ is cleared so the destructor never closes
// the file again.
bool PacedFile::finish()
{
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    finished_ = flushed && closed;
    return finished_;
}

}  // namespace acquire
