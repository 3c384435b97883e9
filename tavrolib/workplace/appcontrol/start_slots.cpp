/*
 * Holds one byte block per slot 1..200 in a single lasting array; slot() maps a slot number to its
 * block, and the lifecycle hooks either empty every block or give back its storage.
 */
#include "workplace/appcontrol/start_slots.h"

#include "core/frame/lifecycle_hooks.h"
#include "platform/lasting.h"

#include <array>

namespace tavro::startslots {

namespace {

platform::Lasting<std::array<Block, kLastSlot - kFirstSlot + 1>> slots;

}  // namespace

Block *slot(int number)
{
    if (number < kFirstSlot || number > kLastSlot)
        return nullptr;
    return &(*slots)[static_cast<std::size_t>(number - kFirstSlot)];
}

}  // namespace tavro::startslots

namespace tavro::hooks {

void emptyProgramStartSlots()
{
    for (auto &block : *startslots::slots)
        block.clear();
}

void freeProgramStartSlots()
{
    // Swapping with a fresh vector releases the block's storage, where clear() keeps its capacity.
    for (auto &block : *startslots::slots)
        startslots::Block().swap(block);
}

}  // namespace tavro::hooks
