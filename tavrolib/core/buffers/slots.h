// The numbered slots 1..200 that hold the blocks of the buffer functions
// (module C18) and the program-start records of application control. The
// library's start empties them and its stop frees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavro::buffers {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 200;

// A block of n bytes with 5 spare bytes before and 6 after, all zero when
// allocated, so a text loaded into a block always ends.
class Block {
public:
    static constexpr std::size_t kSpareBefore = 5;
    static constexpr std::size_t kSpareAfter = 6;

    bool used() const { return !storage_.empty(); }
    std::size_t size() const { return used() ? storage_.size() - kSpareBefore - kSpareAfter : 0; }
    uint8_t *data() { return used() ? storage_.data() + kSpareBefore : nullptr; }
    const uint8_t *data() const { return used() ? storage_.data() + kSpareBefore : nullptr; }

    // Takes n zero bytes (n >= 1); false when memory runs out, leaving the block unused.
    bool allocate(std::size_t n);
    // Empties the block, keeping its memory for the next use.
    void clear() { storage_.clear(); }
    // Empties the block and gives its memory back.
    void release() { std::vector<uint8_t>().swap(storage_); }

private:
    std::vector<uint8_t> storage_;
};

// The block of slot `number`, or null for a number outside 1..200.
Block *slot(int number);

// The used block of slot `number`, or null when the number is invalid or the slot is free.
Block *usedSlot(int number);

// Allocates the first free slot with n bytes (n >= 1); its number, or 0 when
// every slot is taken or memory runs out.
int allocateSlot(std::size_t n);

}  // namespace tavro::buffers
