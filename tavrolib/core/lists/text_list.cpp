// Module C13: text list files, fixed-size text records after a tag header.
#include "tavrolib/c13_lists.h"

#include "core/frame/result_buffer.h"
#include "core/text/ansi.h"
#include "core/text/codepage.h"
#include "platform/append_file.h"
#include "platform/binary_file.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/local_path.h"
#include "platform/places.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace tavro;

// The handle behind TavroTextList. `recordLength` counts characters, not bytes, and `wide` doubles
// the bytes per character.
struct TavroTextListFile {
    std::string file;
    int32_t recordLength = 0;
    bool wide = false;

    // Bytes of one record on disk. For example, a length of 40 gives 40 bytes narrow and 80 bytes
    // wide.
    std::size_t recordBytes() const { return static_cast<std::size_t>(recordLength) * (wide ? 2 : 1); }
};

namespace {

constexpr std::size_t kHeader = C13_TEXT_LIST_HEADER;
constexpr std::size_t kPathMax = 260;
// The capacity of the static result buffer that C13_TextListGetTextItem fills when the caller
// passes no buffer.
constexpr std::size_t kResultCapacity = 268;

bool validLength(int32_t length)
{
    // Only lengths from 1 to C13_MAX_RECORD_LENGTH are accepted, for both new headers and headers
    // read back from a file.
    return length >= 1 && length <= C13_MAX_RECORD_LENGTH;
}

std::string temporaryFolder()
{
    // The folder is the one platform::specialFolder returns for 10. A trailing '/' is added so
    // that file names can be appended directly.
    std::string folder = platform::specialFolder(10);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The file a name stands for: null a random name in the temporary folder,
// "$name" that plain name there. Empty when the name is refused.
std::string listPath(const char *file)
{
    // A null name gets a random name built by C00_RandomFileName from "tl" and "tmp", so each call
    // without a name makes its own file.
    if (!file)
        return temporaryFolder() + C00_RandomFileName(25, "tl", "tmp");
    std::string_view name = file;
    if (name.starts_with('$')) {
        name.remove_prefix(1);
        // A name from outside must not lead out of the temporary folder.
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
            return {};
        return temporaryFolder() + std::string(name);
    }
    // Other names are taken as local file paths, and an empty name is refused.
    return name.empty() ? std::string() : platform::localFilePath(name);
}

// Reads the record length and wide flag of an existing list's header.
bool readHeader(const std::string &path, int32_t &length, bool &wide)
{
    // Reads only the first kHeader bytes; the extra zero element terminates them for the tag
    // search. "il:" must hold a valid length. A missing "wc:" leaves 0, so only an explicit 1
    // makes the list wide.
    platform::BinaryFile reader(path);
    char header[kHeader + 1] = {};
    if (!reader.isOpen() || !reader.read(0, header, kHeader))
        return false;
    int32_t recordLength = 0;
    int32_t wideValue = 0;
    if (!C00_GetTagInt(&recordLength, 0, header, "il:", 0) || !validLength(recordLength))
        return false;
    C00_GetTagInt(&wideValue, 0, header, "wc:", 0);
    length = recordLength;
    wide = wideValue == 1;
    return true;
}

bool writeHeader(const std::string &path, int32_t length, bool wide)
{
    char header[kHeader] = {};
    // Both tags go into the first kHeader - 1 bytes, so the last header byte stays zero. The
    // header is always exactly kHeader bytes, which puts record 0 at offset kHeader.
    C00_SetTagInt(header, static_cast<int32_t>(kHeader - 1), "il:", length, 0, 0);
    C00_SetTagInt(header, static_cast<int32_t>(kHeader - 1), "wc:", wide ? 1 : 0, 0, 0);
    return platform::writeFile(path, std::string_view(header, kHeader), -1);
}

uint64_t fileSize(const std::string &path)
{
    platform::FileStatus status = platform::fileStatus(path);
    // Anything that is not a regular file counts as size 0, which the callers treat as "no
    // records".
    return status.isFile() ? status.size : 0;
}

}  // namespace

TavroTextList C13_TextListCreate(const char *file, int32_t recordLength, TavroBool fresh, TavroBool wide,
                                 int32_t reserved)
{
    (void)reserved;
    // Refused names come back empty, and paths longer than kPathMax are refused too.
    std::string path = listPath(file);
    if (path.empty() || path.size() > kPathMax)
        return nullptr;
    platform::FileStatus status = platform::fileStatus(path);
    // An existing folder of that name is refused rather than overwritten.
    if (status.exists() && !status.isFile())
        return nullptr;
    // Bit 0 of `fresh` discards an old file. `status` is then cleared so that the branch below
    // writes a new header.
    if ((fresh & 1) && status.exists()) {
        if (!platform::removeFile(path))
            return nullptr;
        status = {};
    }
    // Only names placed in the temporary folder get their folder created; other paths must already
    // lead to an existing folder.
    if (!file || *file == '$')
        platform::makeFolders(platform::folderOf(path));
    auto list = std::make_unique<TavroTextListFile>();
    list->file = path;
    // A non-empty existing file keeps its own header, and the `recordLength` and `wide` arguments
    // are then ignored. A missing or empty file takes them and gets a new header.
    if (status.exists() && status.size > 0) {
        if (!readHeader(path, list->recordLength, list->wide))
            return nullptr;
    } else {
        if (!validLength(recordLength))
            return nullptr;
        list->recordLength = recordLength;
        list->wide = (wide & 1) != 0;
        if (!writeHeader(path, list->recordLength, list->wide))
            return nullptr;
    }
    // The caller owns the handle and releases it with C13_TextListClose.
    return list.release();
}

TavroBool C13_TextListAddItem(TavroTextList list, const char *text)
{
    if (!list)
        return 0;
    // The record starts all zero, so shorter texts are zero-padded and longer ones are cut. When
    // wide, each UTF-16 unit is stored little-endian: "Ab" at length 4 becomes 41 00 62 00 00 00
    // 00 00.
    std::string record(list->recordBytes(), '\0');
    std::string_view plain = text::view(text);
    if (list->wide) {
        std::u16string wide = core::toUtf16(plain);
        std::size_t units = std::min(wide.size(), static_cast<std::size_t>(list->recordLength));
        for (std::size_t i = 0; i < units; ++i) {
            record[2 * i] = static_cast<char>(wide[i] & 0xFF);
            record[2 * i + 1] = static_cast<char>(wide[i] >> 8);
        }
    } else {
        plain.copy(record.data(), std::min(plain.size(), record.size()));
    }
    // Records of a file that ends in a torn record would no longer line up.
    uint64_t size = fileSize(list->file);
    // For example, with 10-byte records and a file of kHeader + 25 bytes, 25 % 10 = 5, so nothing
    // is appended.
    if (size < kHeader || (size - kHeader) % list->recordBytes() != 0)
        return 0;
    return platform::appendToFile(list->file, record) ? 1 : 0;
}

const char *C13_TextListGetTextItem(TavroTextList list, int32_t index, char *buffer, int32_t size)
{
    // A single buffer is shared by all calls: a pointer returned without a caller buffer is
    // overwritten by the next such call.
    static ResultBuffer<kResultCapacity> result;
    // A caller buffer with no room even for the terminator is refused.
    if (!list || index < 0 || (buffer && size <= 0))
        return nullptr;
    platform::BinaryFile reader(list->file);
    std::string record(list->recordBytes(), '\0');
    // Records are addressed directly as header plus index times record bytes. A read past the end
    // of the file fails and yields null.
    uint64_t offset = kHeader + static_cast<uint64_t>(index) * list->recordBytes();
    if (!reader.read(offset, record.data(), record.size()))
        return nullptr;
    std::string plain;
    if (list->wide) {
        std::u16string wide;
        // Wide records end at the first zero unit. Narrow records end at the first zero byte
        // through c_str(), or at the record's end when they are full.
        for (std::size_t i = 0; i + 1 < record.size(); i += 2) {
            auto unit = static_cast<char16_t>(static_cast<uint8_t>(record[i]) | static_cast<uint8_t>(record[i + 1]) << 8);
            if (unit == 0)
                break;
            wide.push_back(unit);
        }
        plain = core::fromUtf16(wide);
    } else {
        plain.assign(record.c_str());
    }
    // Without a buffer, a positive `size` only caps the length of the text, and kResultCapacity
    // caps it in any case.
    if (!buffer) {
        std::size_t max = size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), kResultCapacity)
                                   : kResultCapacity;
        return result.set(std::string_view(plain).substr(0, max));
    }
    // The text is cut to `size` - 1 bytes plus the terminator. For example, a size of 5 turns
    // "abcdefg" into "abcd".
    std::size_t n = std::min(plain.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, plain.data(), n);
    buffer[n] = '\0';
    return buffer;
}

namespace {

// The bytes of the records behind the header; 0 without a list.
uint64_t recordArea(TavroTextList list)
{
    if (!list)
        return 0;
    uint64_t size = fileSize(list->file);
    // A file no longer than its header has no record bytes.
    return size > kHeader ? size - kHeader : 0;
}

int32_t cutToInt32(uint64_t value)
{
    // Sizes beyond the int32_t range are reported as INT32_MAX instead of wrapping.
    return static_cast<int32_t>(std::min<uint64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t C13_TextListLen(TavroTextList list)
{
    // The length is the byte size of the record area, not a number of records.
    return cutToInt32(recordArea(list));
}

int32_t C13_TextListCount(TavroTextList list)
{
    uint64_t area = recordArea(list);
    // Integer division counts whole records only, so a torn last record is not included.
    return area == 0 ? 0 : cutToInt32(area / list->recordBytes());
}

const char *C13_TextListFilenameParams(TavroTextList list, int32_t *recordLength, TavroBool *wide)
{
    if (!list)
        return nullptr;
    if (recordLength)
        *recordLength = list->recordLength;
    if (wide)
        *wide = list->wide ? 1 : 0;
    // The returned name points into the handle and stays valid until C13_TextListClose.
    return list->file.c_str();
}

TavroBool C13_TextListClose(TavroTextList list, TavroBool deleteFile)
{
    if (!list)
        return 0;
    // Bit 0 of `deleteFile` removes the file, but a failed removal does not stop the handle from
    // being freed or change the result of 1.
    if (deleteFile & 1)
        platform::removeFile(list->file);
    delete list;
    return 1;
}
