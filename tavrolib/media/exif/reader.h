// The reader of the EXIF information of one picture file: the scan buffer,
// the position and byte order of the TIFF header, the four directories, and
// the look-up of one tag in them.
//
// Every read is bounded by the bytes the last scan loaded; the bytes after
// them are kept zero, so a text in the buffer always ends inside it.
#pragma once

#include "tavrolib/c22_exif.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavro::exif {

// Bytes read from a file's start.
inline constexpr int32_t kCapacity = 16384;
// The buffer is longer: the zero bytes after the capacity end any text.
inline constexpr int32_t kBufferSize = 16439;

class Reader {
public:
    // Loads the first bytes of `file` and finds the directories. True when
    // the first image directory was found.
    bool scan(const std::string &file);

    // The entry of `tag`: the first one in the first image, next image,
    // EXIF and GPS directories, in this order; tag -1 when there is none.
    ExifEntry find(int32_t tag);

    // Writes the loaded bytes over the beginning of `file`, keeping the rest.
    // Returns the number of loaded bytes written, or 0.
    int32_t update(const char *file) const;

    // The length of the text at `text` (a pointer of an entry), at most
    // up to the end of the buffer.
    size_t textLength(const char *text) const;

    // The bytes the last scan loaded.
    const uint8_t *loaded() const { return buffer_.data(); }
    int32_t loadedLength() const { return loaded_; }

private:
    struct Directory {
        uint32_t offset = 0;  // from the TIFF header
        uint32_t count = 0;
    };

    void parse();
    // The number of `n` bytes (1 to 4) at `position` in the file's byte
    // order; 0 when they are not all loaded.
    uint32_t number(int64_t position, int n) const;
    uint8_t byte(int64_t position) const { return static_cast<uint8_t>(number(position, 1)); }
    // The directory at `offset` with the count stored there.
    Directory directoryAt(uint32_t offset) const;
    // The position of entry `i` of `directory`; -1 when it is not there
    // (past its count or not wholly loaded).
    int64_t entryPosition(const Directory &directory, uint32_t i) const;
    ExifEntry entryAt(int64_t position);
    ExifEntry findIn(const Directory &directory, int32_t tag);

    std::array<uint8_t, kBufferSize> buffer_{};
    int32_t loaded_ = 0;
    int64_t base_ = 0;
    bool bigEndian_ = false;
    Directory first_, next_, exif_, gps_;
};

}  // namespace tavro::exif
