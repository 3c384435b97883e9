// Module C00: scrambled copies of files (C00_Filec).
//
// A scrambled file is a 32-byte header and the scrambled data:
//   header offsets 0, 4, 8, 12, 16, 20: creation, access and write date and
//   time of the source (YYYYMMDD, HHMMSS), 24: its attributes, 28: zero;
//   little-endian, each byte masked with a value of its position.
//   Each data byte is combined with one character of the key, walked from
//   its end backwards, and with a value of its position; with a filler
//   step n, a '*' follows every n data bytes.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/attributes.h"
#include "core/files/time.h"
#include "core/files/path_text.h"
#include "core/frame/hooks.h"
#include "platform/binary_file.h"
#include "platform/file_status.h"
#include "platform/replacement_file.h"

#include <array>
#include <optional>
#include <vector>

using namespace tavro;

namespace {

constexpr size_t kHeaderSize = 32;
// Bytes read per step; the written block grows by one filler for each fillerEvery data bytes.
constexpr size_t kBlock = 65536;
constexpr char kFiller = '*';

using Header = std::array<uint8_t, kHeaderSize>;

uint8_t headerMask(size_t at)
{
    // Byte-wide, so the sum wraps: position 1 gives 0x5A + 29 = 0x77.
    return static_cast<uint8_t>(0x5A + 29 * at);
}

uint8_t positionMask(uint64_t at)
{
    return static_cast<uint8_t>(at * 7 + 0x3D);
}

// Scrambling and unscrambling are the same combination.
class Scrambler {
public:
    explicit Scrambler(std::string_view key) : key_(key) {}
    uint8_t next(uint8_t byte)
    {
        // The key is used from its last character backwards and wraps. For key "abc", positions 0,
        // 1, 2 and 3 take 'c', 'b', 'a' and 'c'. An empty key leaves only the position mask.
        uint8_t k = key_.empty() ? 0 : static_cast<uint8_t>(key_[key_.size() - 1 - position_ % key_.size()]);
        // position_ counts data bytes only, so fillers must be kept out of next() on both sides
        // for the masks to line up.
        return static_cast<uint8_t>(byte ^ k ^ positionMask(position_++));
    }

private:
    std::string_view key_;
    uint64_t position_ = 0;
};

// The header's eight 32-bit fields, little-endian, each byte masked.
Header packHeader(const std::array<uint32_t, 8> &fields)
{
    Header header{};
    // Byte i is byte i % 4 of field i / 4, lowest first: byte 5 holds bits 8 to 15 of field 1.
    for (size_t i = 0; i < kHeaderSize; ++i)
        header[i] = static_cast<uint8_t>(fields[i / 4] >> (8 * (i % 4))) ^ headerMask(i);
    return header;
}

std::array<uint32_t, 8> unpackHeader(const Header &header)
{
    std::array<uint32_t, 8> fields{};
    for (size_t i = 0; i < kHeaderSize; ++i)
        fields[i / 4] |= static_cast<uint32_t>(header[i] ^ headerMask(i)) << (8 * (i % 4));
    return fields;
}

Header encodeHeader(const platform::FileStatus &status, uint32_t attributes)
{
    std::array<uint32_t, 8> fields{};
    const int64_t times[] = {status.created, status.accessed, status.modified};
    for (size_t i = 0; i < 3; ++i) {
        // A time that cannot be converted is stored as date 0 and time 0; fields[7] stays zero.
        files::LocalStamp stamp = files::localStamp(times[i]).value_or(files::LocalStamp{0, 0});
        fields[i * 2] = static_cast<uint32_t>(stamp.date);
        fields[i * 2 + 1] = static_cast<uint32_t>(stamp.time);
    }
    fields[6] = attributes;
    return packHeader(fields);
}

struct Restored {
    int32_t accessDate, accessTime, writeDate, writeTime;
    uint32_t attributes;
};

Restored decodeHeader(const Header &header)
{
    std::array<uint32_t, 8> f = unpackHeader(header);
    // The creation date and time in fields 0 and 1 are read but not restored.
    return {static_cast<int32_t>(f[2]), static_cast<int32_t>(f[3]), static_cast<int32_t>(f[4]),
            static_cast<int32_t>(f[5]), f[6]};
}

// Writes the scrambled data of `src`.
bool scramble(const platform::BinaryFile &src, platform::ReplacementFile &out, std::string_view key,
              uint64_t fillerEvery)
{
    Scrambler scrambler(key);
    std::vector<uint8_t> in(kBlock), data;
    // This count is kept across blocks, so fillers stay every fillerEvery bytes over the whole
    // file. With step 3 the data runs d0 d1 d2 * d3 d4 d5 *, and a length that is a multiple of
    // the step ends in a filler.
    uint64_t sinceFiller = 0;
    for (uint64_t at = 0; at < src.size();) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, src.size() - at));
        if (!src.read(at, in.data(), n))
            return false;
        data.clear();
        for (size_t i = 0; i < n; ++i) {
            data.push_back(scrambler.next(in[i]));
            if (fillerEvery > 0 && ++sinceFiller == fillerEvery) {
                data.push_back(kFiller);
                sinceFiller = 0;
            }
        }
        if (!out.write(data.data(), data.size()))
            return false;
        at += n;
    }
    return true;
}

// Writes the plain data of scrambled `src`; false when a filler is not
// where `fillerEvery` puts it.
bool unscramble(const platform::BinaryFile &src, platform::ReplacementFile &out, std::string_view key,
                uint64_t fillerEvery)
{
    Scrambler scrambler(key);
    std::vector<uint8_t> in(kBlock), data;
    uint64_t sinceFiller = 0;
    for (uint64_t at = kHeaderSize; at < src.size();) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, src.size() - at));
        if (!src.read(at, in.data(), n))
            return false;
        data.clear();
        for (size_t i = 0; i < n; ++i) {
            // After fillerEvery data bytes the next byte must be a filler and is dropped, but a
            // file that ends before it is accepted. A wrong key is not detected; it only yields
            // other data.
            if (fillerEvery > 0 && sinceFiller == fillerEvery) {
                if (in[i] != kFiller)
                    return false;
                sinceFiller = 0;
                continue;
            }
            data.push_back(scrambler.next(in[i]));
            ++sinceFiller;
        }
        if (!out.write(data.data(), data.size()))
            return false;
        at += n;
    }
    return true;
}

void restore(const std::string &path, const Restored &header, int32_t what)
{
    std::optional<int64_t> access, write;
    if (what & C00_FILEC_ACCESS_TIME)
        access = files::fileTimeOf(header.accessDate, header.accessTime);
    if (what & C00_FILEC_WRITE_TIME)
        write = files::fileTimeOf(header.writeDate, header.writeTime);
    // Only access and write times are restored; a date or time that does not convert leaves that
    // time unchanged.
    if (access || write)
        platform::setFileTimes(path, access, write);
    if (what & C00_FILEC_ATTRIBUTES)
        files::setAttributes(path, header.attributes);
}

}  // namespace

TavroBool C00_Filec(TavroBool encode, const char *src, const char *dst, int32_t fillerEvery, const char *key,
                    int32_t restoreWhat)
{
    std::string_view srcText = text::view(src);
    std::string_view dstText = text::view(dst);
    if (srcText.empty() || dstText.empty() || srcText.size() >= paths::kMaxPath || dstText.size() >= paths::kMaxPath)
        return 0;
    std::string source = paths::localPath(srcText);
    std::string target = paths::localPath(dstText);
    hooks::forbiddenWriteWarning(target, "Filec", 0);
    platform::BinaryFile in(source);
    // Rejects a target that is the source file itself.
    if (!in.isOpen() || platform::sameFile(source, target))
        return 0;
    bool decode = !(encode & 1);
    // Only decoding may clear the read-only mark; an encode into a read-only target fails at the
    // next check.
    if (decode && (restoreWhat & C00_FILEC_CLEAR_READONLY))
        platform::setReadOnly(target, false);
    if (platform::fileStatus(target).readOnly())
        return 0;
    // Zero or a negative step means no fillers.
    uint64_t step = fillerEvery > 0 ? static_cast<uint64_t>(fillerEvery) : 0;
    platform::ReplacementFile out(target);
    if (!decode) {
        Header header = encodeHeader(platform::fileStatus(source), static_cast<uint32_t>(files::attributesOf(source)));
        // The header goes first, and the target is committed only when every write succeeded.
        return out.write(header.data(), header.size()) && scramble(in, out, text::view(key), step) && out.commit();
    }
    Header header{};
    // A source shorter than the header fails here.
    if (!in.read(0, header.data(), header.size()) || !unscramble(in, out, text::view(key), step) || !out.commit())
        return 0;
    // Times and attributes are set after the commit, on the finished target.
    restore(target, decodeHeader(header), restoreWhat);
    return 1;
}
