// Opening and closing the header in the zone, clearing, backups, copies
// between the zone and the private copy, version and validity, and the
// header's start steps.
#include "records/start_stop.h"
#include "core/frame/tool_values.h"
#include "records/header/state.h"
#include "workplace/zone/zone.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/c03_header.h"

#include <algorithm>
#include <cstdlib>

namespace tavro::header {

// The header state of this process. Being constinit, it holds its default values (status 0, so
// data() returns null) before any other code runs. The lifecycle functions below and the C03_
// entry points read and change it.
constinit State state;

namespace {

// The one in-process copy of the whole header, kSize bytes, shared by C03_HlavickaStore and
// C03_HlavickaRestore. It is zeroed when an open creates the zone and by resetHeaderState, so a
// restore before any store writes zeros.
unsigned char backup[kSize];

constexpr const char *kZoneName = "QDB2HLAVICKA";

// Writes the identification and the version at offset 0 through the zone.
void writeIdentification()
{
    // The identification goes at byte 0 and kVersion directly behind it, at id().size().
    // C03_GetHlavVerzeStrPlati later looks for the version at that same place, so both writes must
    // use the same id.
    C01_SetString(0, 0, state.id, 0);
    C01_SetString(static_cast<int32_t>(id().size()), 0, kVersion, 0);
}

// The first byte of the ranges that flags & 4 leave out.
int32_t startOf(int32_t flags)
{
    // Bit 4 moves the first byte of a range from 0 to 128. For example, C03_HlavickaClear(5)
    // clears bytes 128..2047 instead of 0..2047.
    return (flags & 4) ? 128 : 0;
}

}  // namespace

unsigned char *data()
{
    // Null unless an open succeeded (status nonzero), the zone is still open and it holds at least
    // kSize bytes. Each caller repeats this check on every use rather than keeping the pointer.
    if (state.status == 0 || !zone::open() || zone::state.size < static_cast<uint32_t>(kSize))
        return nullptr;
    return zone::state.data;
}

bool veterinary()
{
    // True only when C00_ApplicationMode(-1) returns 2.
    return C00_ApplicationMode(-1) == 2;
}

}  // namespace tavro::header

using namespace tavro::header;

namespace tavro::lifecycle {

void copyHeaderIdentifier()
{
    std::string_view text = tool::headerIdentification(C00_ApplicationMode(-1));
    // The text is cut to 31 characters so the terminator still fits in the 32-byte id.
    std::size_t n = std::min(text.size(), sizeof state.id - 1);
    if (n > 0)
        std::memcpy(state.id, text.data(), n);
    state.id[n] = '\0';
}

// Everything except id and birthNumberMode goes back to its closed value, and the backup is
// zeroed.
void resetHeaderState()
{
    state.status = 0;
    state.shared = false;
    state.privateCopy = false;
    state.reserved = 0;
    state.heldDate = 0;
    state.heldTime = 0;
    std::memset(backup, 0, sizeof backup);
}

void resetBirthNumberMode()
{
    state.birthNumberMode = 0;
}

}  // namespace tavro::lifecycle

TAVRO_API int32_t C03_HlavickaOpen2(uint8_t appId, TavroBool shared, TavroBool privateCopy,
                                    int32_t reserved)
{
    // The reserved value is stored even when the open below fails.
    state.reserved = reserved;
    void *area = nullptr;
    // shared and privateCopy are passed by address, and the state fields are later filled from the
    // zone's state, not from these arguments.
    int32_t result = C01_OpenShRam(&area, kSize, &shared, &privateCopy, kZoneName, appId);
    // A zone of this name that is too small for a header is of no use to it.
    if (result != tavro::zone::kNotOpen && tavro::zone::state.size < static_cast<uint32_t>(kSize)) {
        // Only a zone this call opened is closed. A zone that was already open before the call
        // stays open, but the header still treats it as not opened.
        if (result != tavro::zone::kAlreadyOpen)
            C01_CloseShRam();
        result = tavro::zone::kNotOpen;
    }
    state.status = result;
    // The zone's own choices: an open that found the zone open already
    // hands none back.
    state.shared = result != 0 && tavro::zone::state.mapped;
    state.privateCopy = result != 0 && tavro::zone::state.privateCopy;
    // A new zone gets flags 1: bytes 0..2047 are cleared and the identification is written, while
    // bytes 2048..8191 are not touched here. The backup is zeroed so it does not keep an older
    // header.
    if (result == tavro::zone::kCreated) {
        C03_HlavickaClear(1);
        std::memset(backup, 0, sizeof backup);
    } else if (result == tavro::zone::kAttached) {
        // On attach, flags 1 copies bytes 0..2047 from the shared zone to the private one and
        // clears 2048..8191 of the private zone. With no private copy it does nothing and returns
        // 1.
        C03_HlavCopySharedToPrivate(1);
        C01_SwitchToSharedNational();
    }
    return result;
}

TAVRO_API int32_t C03_HlavickaOpen(uint8_t appId, TavroBool shared, TavroBool privateCopy)
{
    return C03_HlavickaOpen2(appId, shared, privateCopy, 0);
}

TAVRO_API void C03_HlavickaClose(void)
{
    // privateCopy and the backup are left as they are. data() still returns null from now on
    // because status is 0.
    C01_CloseShRam();
    state.status = 0;
    state.shared = false;
}

TAVRO_API int32_t C03_GetHlavickaStatus(void)
{
    return state.status;
}

TAVRO_API TavroBool C03_GetHlavickaDexMode(void)
{
    return state.shared;
}

TAVRO_API const char *C03_GetHlavIdStr(void)
{
    return state.id;
}

TAVRO_API void *C03_HlavickaBasePointer(void)
{
    return data();
}

TAVRO_API int32_t C03_GetHlavickaLen(TavroBool shortForm)
{
    // Either the patient part (2048 bytes) or the whole header (8192 bytes).
    return shortForm ? kPatientSize : kSize;
}

TAVRO_API TavroBool C03_HlavickaClear(int32_t flags)
{
    if (!data())
        return 0;
    // flags & 3 picks the range. 1 is first..2047, 2 is 2048..8191 (bit 4 has no effect there), 3
    // is first..8191, and 0 clears nothing. For example, flags 7 clears 128..8191.
    int32_t first = startOf(flags);
    int32_t last = -1;
    switch (flags & 3) {
    case 1: last = kPatientSize - 1; break;
    case 2: first = kPatientSize; last = kSize - 1; break;
    case 3: last = kSize - 1; break;
    default: break;
    }
    // The result is that of the last C01_SetChar, or 0 when no byte was cleared.
    TavroBool cleared = 0;
    for (int32_t i = first; i <= last; ++i)
        cleared = C01_SetChar(i, 0, 0);
    // The identification is written even when flags 0 cleared nothing, and also after bit 4 kept
    // bytes 0..127.
    writeIdentification();
    return cleared;
}

TAVRO_API TavroBool C03_HlavickaStore(void)
{
    unsigned char *h = data();
    if (!h)
        return 0;
    // Each store overwrites the single backup; there is no stack of copies.
    std::memcpy(backup, h, kSize);
    return 1;
}

TAVRO_API TavroBool C03_HlavickaRestore(void)
{
    unsigned char *h = data();
    if (!h)
        return 0;
    std::memcpy(h, backup, kSize);
    return 1;
}

TAVRO_API void *C03_HlavCreateBackup(int32_t *size)
{
    if (size)
        *size = 0;
    unsigned char *h = data();
    if (!h)
        return nullptr;
    // Zero-filled, with 10 bytes beyond kSize. The caller owns the block and gives it back to
    // C03_HlavDeleteBackup, whose std::free matches this calloc. *size stays 0 on every failure.
    auto *copy = static_cast<unsigned char *>(std::calloc(kSize + 10, 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, h, kSize);
    if (size)
        *size = kSize;
    return copy;
}

TAVRO_API TavroBool C03_HlavRestoreFromBackup(void *backupCopy)
{
    unsigned char *h = data();
    if (!h || !backupCopy)
        return 0;
    // backupCopy must hold at least kSize bytes.
    std::memcpy(h, backupCopy, kSize);
    return 1;
}

TAVRO_API TavroBool C03_HlavDeleteBackup(void *backupCopy)
{
    if (!backupCopy)
        return 0;
    std::free(backupCopy);
    return 1;
}

TAVRO_API TavroBool C03_HlavCopyFromPole(const void *array)
{
    unsigned char *h = data();
    if (!h || !array)
        return 0;
    // array must hold kSize bytes, both here and in C03_HlavCopyToPole.
    std::memcpy(h, array, kSize);
    return 1;
}

TAVRO_API TavroBool C03_HlavCopyToPole(void *array)
{
    unsigned char *h = data();
    if (!h || !array)
        return 0;
    std::memcpy(array, h, kSize);
    return 1;
}

namespace {

// One direction of the zone copy; `copy` and `clear` are the zone's
// functions for that direction.
TavroBool zoneCopy(int32_t flags, TavroBool (*copy)(int32_t, int32_t), TavroBool (*clear)(int32_t, int32_t))
{
    if (!data())
        return 0;
    // Without a private copy there is only one area, so there is nothing to copy and the call
    // reports success.
    if (!tavro::zone::state.privateCopy)
        return 1;
    int32_t start = startOf(flags);
    bool keep = flags & 8;
    // 1 copies start..2047 and clears 2048..8191. 2 copies 2048..8191 and clears start..2047. 3
    // copies start..8191 and clears nothing. Bit 8 skips the clear. For example, flags 9 copies
    // 0..2047 and leaves the rest alone, while flags 0 returns 0.
    switch (flags & 3) {
    case 1:
        // Clearing the other part follows only a copy that was done, so a
        // refused copy loses nothing.
        return copy(start, kPatientSize - 1) && (keep || clear(kPatientSize, kSize - 1));
    case 2:
        return copy(kPatientSize, kSize - 1) && (keep || clear(start, kPatientSize - 1));
    case 3:
        return copy(start, kSize - 1);
    default:
        return 0;
    }
}

}  // namespace

TAVRO_API TavroBool C03_HlavCopySharedToPrivate(int32_t flags)
{
    // Shared zone into private copy, clearing in the private zone.
    return zoneCopy(flags, C01_SharedZoneToPrivate, C01_ClearPrivateZone);
}

TAVRO_API TavroBool C03_HlavCopyPrivateToShared(int32_t flags)
{
    // Private copy into shared zone, clearing in the shared zone.
    return zoneCopy(flags, C01_PrivateZoneToShared, C01_ClearSharedZone);
}

TAVRO_API const char *C03_GetHlavVerzeStrPlati(void)
{
    unsigned char *h = data();
    // The version is found only when the header starts with this process's id. The result points
    // into the header, just past the id.
    if (!h || std::memcmp(h, state.id, id().size()) != 0)
        return nullptr;
    return reinterpret_cast<const char *>(h) + id().size();
}

TAVRO_API int32_t C03_GetHlavVerzePlati(void)
{
    const char *text = C03_GetHlavVerzeStrPlati();
    // Expects '<' followed by eight digits. From "<20010901A>" it returns 20010901. Any non-digit
    // in positions 1..8 gives 0.
    if (!text || text[0] != '<')
        return 0;
    int32_t value = 0;
    for (int i = 1; i <= 8; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

TAVRO_API TavroBool C03_GetHlavDataPlati(void)
{
    unsigned char *h = data();
    // The data count as valid only with a readable version, a non-empty record type without a
    // space in its first four bytes, and a record date whose year, month and day bytes are all
    // nonzero.
    if (!h || C03_GetHlavVerzePlati() == 0 || h[at::kRecordType] == 0)
        return 0;
    for (int i = 0; i < 4 && h[at::kRecordType + i] != 0; ++i)
        if (h[at::kRecordType + i] == ' ')
            return 0;
    return load16(h + at::kRecordYear) != 0 && h[at::kRecordYear + 2] != 0 && h[at::kRecordYear + 3] != 0;
}
