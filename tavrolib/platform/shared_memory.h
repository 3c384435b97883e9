// Named shared memory of the session: a POSIX shared memory segment that
// lives exactly as long as one process maps it.
//
// Every process that maps a segment holds a shared flock on a companion lock
// file in the runtime folder. An opener that finds the lock free knows that
// nobody maps the segment (a holder that died lost its lock with it), so it
// removes whatever segment is left and creates a new one; the last process
// to unmap removes the segment. Opening and closing are serialised by a
// guard file beside the lock file. Segments and lock files are private to
// the user (0600); their names derive from the session key, so two
// TAVRO_ROOTs never share a segment.
#pragma once

#include "platform/unique_fd.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::platform {

class SharedMemory {
public:
    enum class Outcome { Created, Attached, Failed };

    SharedMemory() = default;
    SharedMemory(SharedMemory &&other) noexcept;
    SharedMemory &operator=(SharedMemory &&other) noexcept;
    SharedMemory(const SharedMemory &) = delete;
    SharedMemory &operator=(const SharedMemory &) = delete;
    ~SharedMemory() { close(); }

    // Maps the segment `name`. A new segment has `size` bytes, all zero
    // (Outcome::Created); an existing one that a live process maps is mapped
    // with the size it has (Outcome::Attached), which the caller checks. An
    // empty name gives a mapping of its own that no other process can find.
    static SharedMemory open(std::string_view name, std::size_t size, Outcome *outcome);

    // Maps the segment `name` only when a live process maps it already; with
    // `readOnly` the mapping cannot be written. Invalid otherwise: then it
    // has created nothing, and it has removed what a process that died
    // mapping the segment left of it (the segment and its lock file), as
    // the next opener would.
    static SharedMemory attachExisting(std::string_view name, bool readOnly);

    bool valid() const { return base_ != nullptr; }
    unsigned char *data() const { return static_cast<unsigned char *>(base_); }
    std::size_t size() const { return size_; }

    // Unmaps; the last process of the segment removes it.
    void close();

    // The system's name of the segment `name` ("/tavro-KEY-NAME") and its
    // lock file, for tools and tests; empty when there is no runtime folder.
    static std::string segmentName(std::string_view name);
    static std::string lockPath(std::string_view name);

private:
    static SharedMemory map(std::string_view name, std::size_t size, bool mayCreate, bool readOnly,
                            Outcome *outcome);

    void *base_ = nullptr;
    std::size_t size_ = 0;
    std::string segment_;  // empty for a mapping of its own
    std::string guard_;
    UniqueFd lock_;
};

}  // namespace tavro::platform
