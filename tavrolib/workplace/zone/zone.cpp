// The zone object: opening, closing, the owner-byte locks, its start and
// stop steps and the name fields the path system keeps in it.
#include "workplace/zone/zone.h"

#include "core/frame/library_state.h"
#include "workplace/start_stop.h"
#include "platform/lasting.h"
#include "platform/shared_memory.h"
#include "platform/self.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c02_appcontrol.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavro::zone {

constinit State state;

namespace {

platform::Lasting<platform::SharedMemory> mapping;

// Zeroes a new zone and writes what its creator writes.
void initialise(unsigned char *base, uint32_t dataSize, uint8_t appId)
{
    // Zeroes dataSize + kOverhead bytes, so a new zone starts with every owner byte, change flag
    // and name field at 0.
    std::memset(base, 0, dataSize + kOverhead);
    store32(base + at::kDataSize, dataSize);
    store32(base + at::kMsgIdent, library::appMessageNumber());
    base[at::kCreatorAppId] = appId;
}

// Maps the named zone; the data size this process gets, 0 on failure.
uint32_t mapZone(const char *name, uint32_t requested, uint8_t appId, bool &created)
{
    platform::SharedMemory::Outcome outcome;
    platform::SharedMemory memory =
        platform::SharedMemory::open(name ? name : "", requested + kOverhead, &outcome);
    if (!memory.valid())
        return 0;
    unsigned char *base = memory.data();
    uint32_t size = requested;
    // Only the process that created the mapping initialises it; an attaching process checks the
    // header it finds.
    created = outcome == platform::SharedMemory::Outcome::Created;
    if (created) {
        initialise(base, requested, appId);
    } else {
        // A zone whose header claims more than it holds is not one of ours.
        uint32_t zoneSize = memory.size() >= kOverhead ? load32(base + at::kDataSize) : 0;
        if (zoneSize == 0 || zoneSize > memory.size() - kOverhead)
            return 0;
        // An attached process gets the smaller of the size it asked for and the size the zone
        // holds: asking for 1000 bytes of a 600-byte zone gives 600.
        size = std::min(requested, zoneSize);
    }
    state.base = base;
    *mapping = std::move(memory);
    return size;
}

void releaseMemory()
{
    // Only a private copy made by this process is freed; in every other case data points into the
    // mapping or the private block.
    if (state.privateOwned)
        std::free(state.data);
    if (state.mapped)
        mapping->close();
    std::free(state.privateBlock);
    // The object stays, and so does its choice of posting.
    state = State{.exists = state.exists, .post = state.post};
}

}  // namespace

bool privateLockedByOther(bool forShared)
{
    // Owner byte 0 means no program holds the lock, and a byte equal to this AppId means this
    // program holds it.
    if (!forShared && state.privateCopy)
        return false;
    uint8_t owner = state.base[at::kPrivateOwner];
    return owner != 0 && owner != state.appId;
}

bool readOnlyByOther(bool forShared)
{
    if (!forShared && state.privateCopy)
        return false;
    uint8_t owner = state.base[at::kReadOnlyOwner];
    return owner != 0 && owner != state.appId;
}

void markChanged()
{
    // Afterwards each slot holds the AppId of the program that wrote last.
    std::memset(field(at::kChangeFlags), state.appId, kSlots);
}

uint32_t ownMainWindow()
{
    return static_cast<uint32_t>(C02_ProcessHWnd(platform::processId(), platform::threadId()));
}

void clearAppWMString()
{
    if (open())
        std::memset(field(at::kAppWMString), 0, kAppWMStringLength + 1);
}

bool setDbPath(int index, std::string_view path)
{
    // Only the creator may write, so its AppId must equal the CreatorAppId byte that initialise
    // stored.
    if (!open() || (index != 0 && index != 1) || state.appId != *field(at::kCreatorAppId))
        return false;
    unsigned char *out = field(index == 0 ? at::kDbPath0 : at::kDbPath1);
    std::size_t n = std::min(path.size(), kDbPathLength);
    // strnlen stops at an embedded zero, so a view holding "ab", a zero and "cd" stores only "ab".
    n = strnlen(path.data(), n);
    std::memmove(out, path.data(), n);  // the path may be read from the zone itself
    // Padding to kDbPathLength + 1 bytes always leaves a terminator, even for a path cut to
    // kDbPathLength characters.
    std::memset(out + n, 0, kDbPathLength + 1 - n);
    return true;
}

const char *dbPath(int index)
{
    if (!open() || (index != 0 && index != 1))
        return "";
    return reinterpret_cast<const char *>(field(index == 0 ? at::kDbPath0 : at::kDbPath1));
}

}  // namespace tavro::zone

using namespace tavro::zone;

int32_t C01_OpenShRam(void **data, int32_t dataSize, TavroBool *shared, TavroBool *privateCopy, const char *name,
                      uint8_t appId)
{
    if (!state.exists)
        return kNotOpen;
    bool wantShared = shared && *shared != 0;
    bool wantPrivate = privateCopy && *privateCopy != 0;
    // A second open keeps the zone that is already open and only records kAlreadyOpen as the
    // allocation mode.
    if (state.opened) {
        state.allocMode = kAlreadyOpen;
        return kAlreadyOpen;
    }
    if (dataSize <= 0 || dataSize > kMaxDataSize)
        return kNotOpen;
    auto requested = static_cast<uint32_t>(dataSize);
    bool created = true;
    uint32_t size = 0;
    // With AppId 0 or no wish to share, this process gets an unshared block, and the output flags
    // then report both shared and private as false.
    if (appId != 0 && wantShared) {
        size = mapZone(name, requested, appId, created);
        if (size != 0) {
            state.mapped = true;
            state.data = sharedData();
            // The copy is not filled from the shared area; C01_SharedZoneToPrivate copies into it.
            if (wantPrivate) {
                // The copy has the spare bytes too; its data bytes start zeroed.
                state.data = static_cast<unsigned char *>(std::calloc(size + kSpareSize, 1));
                state.privateCopy = state.privateOwned = state.data != nullptr;
                if (!state.data)
                    size = 0;
            }
        }
    } else {
        wantShared = wantPrivate = false;
        state.privateBlock = static_cast<unsigned char *>(std::malloc(requested + kOverhead));
        if (state.privateBlock) {
            initialise(state.privateBlock, requested, appId);
            state.base = state.privateBlock;
            state.data = sharedData();
            size = requested;
        }
    }
    // Any failure, including a failed copy allocation after a good mapping, undoes everything and
    // reports kNotOpen.
    if (size == 0) {
        releaseMemory();
        return kNotOpen;
    }
    state.size = size;
    state.appId = appId;
    state.opened = true;
    state.created = created;
    // Every open clears the change flags, but only the creator records its window and clears the
    // running-window slots, so an attaching process leaves the creator's entries in place.
    std::memset(field(at::kChangeFlags), 0, kSlots);
    if (created) {
        store32(field(at::kOpeningWindow), ownMainWindow());
        std::memset(field(at::kRunningWindows), 0, 4 * kSlots);
    }
    if (data)
        *data = state.data;
    if (shared)
        *shared = wantShared;
    if (privateCopy)
        *privateCopy = wantPrivate;
    state.allocMode = created ? kCreated : kAttached;
    return state.allocMode;
}

TavroBool C01_Active()
{
    return open();
}

TavroBool C01_CloseShRam()
{
    // Closing a zone that is not open reports 0, and the object stays.
    if (!state.opened)
        return 0;
    releaseMemory();
    return 1;
}

int32_t C01_GetAllocMode()
{
    return state.allocMode;
}

namespace tavro::lifecycle {

// A second start keeps the object and the zone it may have open.
void createZoneObject()
{
    zone::state.exists = true;
}

void deleteZoneObject()
{
    C01_CloseShRam();
    // Unlike releaseMemory, this also clears exists and post, so no zone can be opened until
    // createZoneObject runs again.
    zone::state = zone::State{};
}

}  // namespace tavro::lifecycle

namespace tavro::zone {

char *zoneNameField(ZoneName which)
{
    if (!open())
        return nullptr;
    return reinterpret_cast<char *>(field(which == ZoneName::Workplace ? at::kWorkplaceName : at::kUserName));
}

}  // namespace tavro::zone
