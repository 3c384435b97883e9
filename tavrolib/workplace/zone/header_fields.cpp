// The header's shared fields: locks, change flags, the windows of the
// programs, Flags1.
#include "workplace/zone/zone.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c02_appcontrol.h"

#include <cstring>

using namespace tavro::zone;

namespace {

bool validSlot(int32_t slot)
{
    // Slots 0 to 15 index both the change flags and the running-window table.
    return slot >= 0 && slot < kSlots;
}

// Takes or gives up the lock whose owner byte is at `offset`.
TavroBool setLock(std::size_t offset, TavroBool on)
{
    // Refused while the zone is closed or another program holds the private lock; turning on
    // stores this program's id as owner, turning off stores 0.
    if (!open() || privateLockedByOther(true))
        return 0;
    *field(offset) = on ? state.appId : 0;
    return 1;
}

}  // namespace

TavroBool C01_SetPrivate(TavroBool on)
{
    return setLock(at::kPrivateOwner, on);
}

TavroBool C01_SetReadOnly(TavroBool on)
{
    return setLock(at::kReadOnlyOwner, on);
}

TavroBool C01_GetPrivate(TavroBool forShared)
{
    // True only when another program holds the private lock.
    return open() && privateLockedByOther(forShared != 0);
}

TavroBool C01_GetReadOnly(TavroBool forShared)
{
    return open() && readOnlyByOther(forShared != 0);
}

void C01_SetChange(TavroBool changed)
{
    if (!open())
        return;
    // False clears the flags of all 16 slots, not only this program's.
    if (changed)
        markChanged();
    else
        std::memset(field(at::kChangeFlags), 0, kSlots);
}

TavroBool C01_GetChange(TavroBool clear, int32_t slot)
{
    if (!open() || !validSlot(slot))
        return 0;
    uint8_t flag = field(at::kChangeFlags)[slot];
    // A flag of zero, or one holding this program's own id, is no change made by another program.
    if (flag == 0 || flag == state.appId)
        return 0;
    // Clearing resets every slot's flag, not only the one read.
    if (clear)
        std::memset(field(at::kChangeFlags), 0, kSlots);
    return 1;
}

TavroWindow C01_GetOpeningAppHWnd()
{
    return open() ? load32(field(at::kOpeningWindow)) : 0;
}

void C01_SetOpeningAppHWnd(TavroWindow window)
{
    if (open() && !privateLockedByOther(true))
        store32(field(at::kOpeningWindow), static_cast<uint32_t>(window));
}

void C01_ActOpeningAppHWnd()
{
    if (TavroWindow window = C01_GetOpeningAppHWnd())
        C02_ApplActivate(window);
}

void C01_SetRunningAppHWnd(TavroWindow window, int32_t slot)
{
    if (open() && validSlot(slot) && !privateLockedByOther(true))
        store32(field(at::kRunningWindows + 4 * static_cast<std::size_t>(slot)), static_cast<uint32_t>(window));
}

TavroWindow C01_GetRunningAppHWnd(int32_t slot)
{
    if (!open() || !validSlot(slot))
        return 0;
    return load32(field(at::kRunningWindows + 4 * static_cast<std::size_t>(slot)));
}

int32_t C01_GetMaxRegApps()
{
    return kSlots;
}

uint32_t C01_GetFlags1(int32_t bit)
{
    if (!open() || bit >= 32)
        return 0;
    uint32_t word = load32(field(at::kFlags1));
    // A negative bit returns the whole word; otherwise one bit, e.g. bit 5 of 0x20 gives 1. Bits
    // of 32 and above return 0.
    return bit < 0 ? word : (word >> bit) & 1u;
}

void C01_SetFlags1(int32_t bit, uint32_t value)
{
    if (!open() || bit >= 32)
        return;
    uint32_t word = load32(field(at::kFlags1));
    // A negative bit replaces the whole word with `value`; otherwise only that bit is set or
    // cleared.
    if (bit < 0)
        word = value;
    else if (value)
        word |= 1u << bit;
    else
        word &= ~(1u << bit);
    store32(field(at::kFlags1), word);
}
