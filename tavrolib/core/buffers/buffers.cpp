// Module C18: numbered buffers loaded from and saved to files.
#include "tavrolib/c18_buffers.h"

#include "core/buffers/scrambling.h"
#include "core/buffers/slots.h"
#include "core/text/ansi.h"
#include "platform/binary_file.h"
#include "platform/local_path.h"
#include "platform/replacement_file.h"

#include <cstring>
#include <limits>
#include <vector>

using namespace tavro;

namespace {

// An empty name gives an empty path, which every caller treats as failure.
std::string localName(const char *file)
{
    std::string_view name = text::view(file);
    return name.empty() ? std::string() : platform::localFilePath(name);
}

}  // namespace

// Sizes a new slot from the file, cut to maxSize when that is positive and smaller, then fills it
// through C18_LoadBuffer. It returns the slot number, or 0 with no slot kept. Example: a 5000-byte
// file with maxSize 4096 gets a 4096-byte slot holding its first 4096 bytes.
int32_t C18_OpenLoadBuffer(const char *file, int32_t maxSize, int32_t kind, const char *key)
{
    std::string path = localName(file);
    if (path.empty())
        return 0;
    platform::BinaryFile reader(path);
    uint64_t size = reader.size();
    // An empty or unreadable file gets no slot.
    if (!reader.isOpen() || size == 0)
        return 0;
    if (maxSize > 0 && static_cast<uint64_t>(maxSize) < size)
        size = static_cast<uint64_t>(maxSize);
    // A larger size could not be passed on to C18_LoadBuffer as an int32_t.
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return 0;
    int32_t slot = buffers::allocateSlot(static_cast<std::size_t>(size));
    if (slot == 0)
        return 0;
    if (C18_LoadBuffer(slot, file, static_cast<int32_t>(size), kind, key) == 0) {
        C18_CloseBuffer(slot);
        return 0;
    }
    return slot;
}

// Reads the file from its start into a used slot and unscrambles the bytes read. It returns 1, or
// 2 when size was more than the block holds and only the block's size was asked for. Example: size
// 150 into a 100-byte block reads 100 bytes and returns 2.
int32_t C18_LoadBuffer(int32_t slot, const char *file, int32_t size, int32_t kind, const char *key)
{
    buffers::Block *block = buffers::usedSlot(slot);
    std::string path = localName(file);
    if (!block || path.empty() || size <= 0)
        return 0;
    platform::BinaryFile reader(path);
    if (!reader.isOpen())
        return 0;
    int32_t result = 1;
    std::size_t wanted = static_cast<std::size_t>(size);
    if (wanted > block->size()) {
        wanted = block->size();
        result = 2;
    }
    // A shorter file gives what it has.
    std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(wanted, reader.size()));
    if (count > 0 && !reader.read(0, block->data(), count))
        return 0;
    // Only the count bytes read are unscrambled; the rest of the block keeps what it held.
    buffers::scramble(block->data(), count, kind, key);
    return result;
}

// Writes a scrambled copy of the block's first size bytes, where size 0 means the whole block. The
// replacement file is committed only after the write succeeds. It returns 1, 2 when size was cut
// to the block's size, or 0.
int32_t C18_SaveBuffer(int32_t slot, const char *file, int32_t size, int32_t kind, const char *key)
{
    buffers::Block *block = buffers::usedSlot(slot);
    std::string path = localName(file);
    if (!block || path.empty() || size < 0)
        return 0;
    int32_t result = 1;
    std::size_t count = static_cast<std::size_t>(size);
    if (count == 0) {
        count = block->size();
    } else if (count > block->size()) {
        count = block->size();
        result = 2;
    }
    // The slot keeps its plain bytes: a second save or further use of the
    // block must not meet scrambled data.
    std::vector<uint8_t> bytes(block->data(), block->data() + count);
    buffers::scramble(bytes.data(), bytes.size(), kind, key);
    platform::ReplacementFile out(path);
    if (!out.valid() || !out.write(bytes.data(), bytes.size()) || !out.commit())
        return 0;
    return result;
}

void *C18_GetBufferPtr(int32_t slot)
{
    buffers::Block *block = buffers::usedSlot(slot);
    return block ? block->data() : nullptr;
}

int32_t C18_GetBufferSize(int32_t slot)
{
    buffers::Block *block = buffers::usedSlot(slot);
    return block ? static_cast<int32_t>(block->size()) : 0;
}

// The fill covers the same size that C18_GetBufferSize reports.
TavroBool C18_FillBuffer(int32_t slot, uint8_t value)
{
    buffers::Block *block = buffers::usedSlot(slot);
    if (!block)
        return 0;
    std::memset(block->data(), value, block->size());
    return 1;
}

uint8_t C18_GetBufferData(int32_t slot, int32_t position)
{
    buffers::Block *block = buffers::usedSlot(slot);
    // A position out of range and a slot not in use both read as 0, the same as a stored zero
    // byte.
    if (!block || position < 0 || static_cast<std::size_t>(position) >= block->size())
        return 0;
    return block->data()[position];
}

TavroBool C18_SetBufferData(int32_t slot, int32_t position, uint8_t value)
{
    buffers::Block *block = buffers::usedSlot(slot);
    // Writes out of range or to a slot not in use are refused and change nothing.
    if (!block || position < 0 || static_cast<std::size_t>(position) >= block->size())
        return 0;
    block->data()[position] = value;
    return 1;
}

TavroBool C18_CloseBuffer(int32_t slot)
{
    buffers::Block *block = buffers::usedSlot(slot);
    if (!block)
        return 0;
    block->release();
    return 1;
}
