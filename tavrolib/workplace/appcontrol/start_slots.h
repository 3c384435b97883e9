// The numbered slots 1..200 that hold the blocks of the buffer functions
// and the program-start records. The library's start empties them and its
// stop frees them.
#pragma once

#include <cstdint>
#include <vector>

namespace tavro::startslots {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 200;

using Block = std::vector<uint8_t>;

// The block of slot `number` (empty when unused), or null for a number
// outside 1..200.
Block *slot(int number);

}  // namespace tavro::startslots
