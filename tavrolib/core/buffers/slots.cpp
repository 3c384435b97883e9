/*
 * Keeps a fixed array of buffer blocks numbered kFirstSlot to kLastSlot. slot maps a number to its
 * block, usedSlot narrows that to blocks in use, and allocateSlot hands out the lowest unused
 * number. The two lifecycle functions clear or release every block.
 */
#include "core/buffers/slots.h"

#include "core/start_stop.h"
#include "platform/lasting.h"

#include <array>
#include <new>

namespace tavro::buffers {

namespace {

platform::Lasting<std::array<Block, kLastSlot - kFirstSlot + 1>> slots;

}  // namespace

bool Block::allocate(std::size_t n)
{
    // Zero is refused, and so is any size that would overflow once the spare bytes are added; the
    // storage holds the spare bytes before and after the n bytes, all zeroed.
    if (n == 0 || n > storage_.max_size() - kSpareBefore - kSpareAfter)
        return false;
    try {
        storage_.assign(n + kSpareBefore + kSpareAfter, 0);
    } catch (const std::bad_alloc &) {
        release();
        return false;
    }
    return true;
}

Block *slot(int number)
{
    if (number < kFirstSlot || number > kLastSlot)
        return nullptr;
    return &(*slots)[static_cast<std::size_t>(number - kFirstSlot)];
}

Block *usedSlot(int number)
{
    Block *block = slot(number);
    return block && block->used() ? block : nullptr;
}

int allocateSlot(std::size_t n)
{
    for (int number = kFirstSlot; number <= kLastSlot; ++number) {
        Block *block = slot(number);
        // Only the lowest unused slot is tried: a failed allocation returns 0 without moving on to
        // a higher slot.
        if (!block->used())
            return block->allocate(n) ? number : 0;
    }
    return 0;
}

}  // namespace tavro::buffers

namespace tavro::lifecycle {

void emptyProgramStartSlots()
{
    for (auto &block : *buffers::slots)
        block.clear();
}

void freeProgramStartSlots()
{
    for (auto &block : *buffers::slots)
        block.release();
}

}  // namespace tavro::lifecycle
