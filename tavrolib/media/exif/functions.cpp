// The C22 functions: readers as handles, look-ups, the derived date and
// time of DateTimeOriginal.
#include "tavrolib/c22_exif.h"

#include "media/exif/reader.h"
#include "platform/lasting.h"

#include <cstddef>
#include <map>
#include <memory>
#include <span>

static_assert(sizeof(float) == 4);
static_assert(offsetof(ExifEntry, inlineBytes) == 16 && offsetof(ExifEntry, value) == 32 &&
              offsetof(ExifEntry, srationalDenominator) == 52 && offsetof(ExifEntry, quotient) == 56);

struct TavroExifReader {
    tavro::exif::Reader reader;
};

namespace {

constexpr int32_t kDateTimeOriginal = 36867;

// Readers given out and not yet closed; a reader not in here is refused.
// A reader a program forgets is freed when the library is unloaded.
using OpenReaders = std::map<const TavroExifReader *, std::unique_ptr<TavroExifReader>>;

OpenReaders &openReaders()
{
    static tavro::platform::Lasting<OpenReaders> readers;
    return *readers;
}

tavro::exif::Reader *readerOf(TavroExif handle)
{
    if (!handle)
        return nullptr;
    OpenReaders &readers = openReaders();
    auto found = readers.find(handle);
    return found == readers.end() ? nullptr : &found->second->reader;
}

bool isDerived(int32_t tag)
{
    return tag == C22_TAG_DATE || tag == C22_TAG_TIME;
}

// The library-owned texts of the derived tags (plain arrays: no state to tear down).
char derivedDate[9];
char derivedTime[7];

// The derived text of `tag`: the characters of DateTimeOriginal's text at
// the positions of its date or time digits. Positions past the text's end
// are left out instead of reading what follows it in the buffer.
char *derivedText(tavro::exif::Reader &reader, int32_t tag)
{
    static constexpr int kDatePositions[] = {0, 1, 2, 3, 5, 6, 8, 9};
    static constexpr int kTimePositions[] = {11, 12, 14, 15, 17, 18};
    bool date = tag == C22_TAG_DATE;
    char *out = date ? derivedDate : derivedTime;
    out[0] = 0;
    ExifEntry entry = reader.find(kDateTimeOriginal);
    size_t length = reader.textLength(entry.text);
    if (length <= 8)
        return nullptr;
    size_t n = 0;
    for (int position : date ? std::span<const int>(kDatePositions) : std::span<const int>(kTimePositions)) {
        if (static_cast<size_t>(position) >= length)
            break;
        out[n++] = entry.text[position];
    }
    out[n] = 0;
    return n > 0 ? out : nullptr;
}

// The decimal number at the start of `text`, up to its first non-digit
// (wrapping, never overflowing, on absurdly long digit runs).
uint32_t leadingNumber(const char *text)
{
    uint32_t number = 0;
    for (; text && *text >= '0' && *text <= '9'; ++text)
        number = number * 10 + static_cast<uint32_t>(*text - '0');
    return number;
}

}  // namespace

TavroExif C22_Open(void)
{
    auto reader = std::make_unique<TavroExifReader>();
    TavroExif handle = reader.get();
    openReaders().emplace(handle, std::move(reader));
    return handle;
}

int32_t C22_ScanFile(TavroExif handle, const char *file, int32_t)
{
    tavro::exif::Reader *reader = readerOf(handle);
    if (!reader)
        return 0;
    return reader->scan(file ? file : "") ? 1 : 0;
}

int32_t C22_UpdateFile(TavroExif handle, const char *file)
{
    tavro::exif::Reader *reader = readerOf(handle);
    return reader ? reader->update(file) : 0;
}

void C22_Close(TavroExif handle)
{
    if (handle)
        openReaders().erase(handle);
}

uint32_t C22_GetTagUInt32(TavroExif handle, int32_t tag)
{
    tavro::exif::Reader *reader = readerOf(handle);
    return reader ? reader->find(tag).value : 0;
}

int32_t C22_GetTagInt32(TavroExif handle, int32_t tag)
{
    tavro::exif::Reader *reader = readerOf(handle);
    if (!reader)
        return 0;
    if (isDerived(tag))
        return static_cast<int32_t>(leadingNumber(derivedText(*reader, tag)));
    return static_cast<int32_t>(reader->find(tag).value);
}

char *C22_GetTagStr(TavroExif handle, int32_t tag)
{
    tavro::exif::Reader *reader = readerOf(handle);
    if (!reader)
        return nullptr;
    if (isDerived(tag))
        return derivedText(*reader, tag);
    return reader->find(tag).text;
}

void *C22_GetTagPtr(TavroExif handle, int32_t tag)
{
    tavro::exif::Reader *reader = readerOf(handle);
    return reader ? reader->find(tag).data : nullptr;
}

ExifEntry *C22_GetTagStruct(ExifEntry *destination, TavroExif handle, int32_t tag)
{
    if (!destination)
        return nullptr;
    tavro::exif::Reader *reader = readerOf(handle);
    *destination = reader ? reader->find(tag) : ExifEntry{};
    return destination;
}

int32_t C22_GetTagDateTime(TavroExif handle, int32_t tag, int32_t *timeOut)
{
    if (timeOut)
        *timeOut = 0;
    tavro::exif::Reader *reader = readerOf(handle);
    if (!reader)
        return 0;
    ExifEntry entry = reader->find(tag);
    if (reader->textLength(entry.text) <= 17)
        return 0;
    const char *text = entry.text;
    uint32_t date = leadingNumber(text) * 10000 + leadingNumber(text + 5) * 100 + leadingNumber(text + 8);
    if (date != 0 && timeOut)
        *timeOut = static_cast<int32_t>(leadingNumber(text + 11) * 10000 + leadingNumber(text + 14) * 100 +
                                        leadingNumber(text + 17));
    return static_cast<int32_t>(date);
}
