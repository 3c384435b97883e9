// The zone object of this process (module C01) and the library-internal
// entry points of the zone.
//
// Each process holds one zone object, created at library start and deleted
// at its stop. Its state is plain values (the mapping itself lives in a
// Lasting object), so a value read is a few loads from mapped memory.
#pragma once

#include "workplace/zone/layout.h"

#include <cstdint>
#include <string_view>

namespace tavro::zone {

// AllocMode values.
inline constexpr int32_t kNotOpen = 0;
inline constexpr int32_t kCreated = 1;
inline constexpr int32_t kAttached = 2;
inline constexpr int32_t kAlreadyOpen = 3;

// The largest data area a zone may have (64 MiB); larger sizes are refused.
inline constexpr int64_t kMaxDataSize = 64 * 1024 * 1024;

struct State {
    bool exists = false;           // the object was created at library start
    bool opened = false;
    unsigned char *base = nullptr;  // zone start: mapped view or private block
    unsigned char *data = nullptr;  // the data area this process uses
    uint32_t size = 0;              // of the data area; 0 when closed
    uint8_t appId = 0;
    bool privateCopy = false;       // data points to a private copy
    bool privateOwned = false;      // the private copy is freed at close
    bool mapped = false;            // base is a real shared mapping
    bool created = false;           // this process created the zone (or a private block)
    bool post = false;              // application messages are posted
    int32_t allocMode = kNotOpen;
    unsigned char *privateBlock = nullptr;  // an unshared zone of this process
};

extern constinit State state;

// The workplace and user name fields of the zone's header.
enum class ZoneName { Workplace, User };
// Characters of a name field, without its terminator.
inline constexpr std::size_t kZoneNameLength = 100;
// The field `which` of the open zone (kZoneNameLength + 1 bytes), or null
// while no zone is open.
char *zoneNameField(ZoneName which);

inline bool open()
{
    return state.opened && state.size != 0;
}

inline unsigned char *field(std::size_t offset)
{
    return state.base + offset;
}

// The zone's shared data area (not the private copy).
inline unsigned char *sharedData()
{
    return state.base + kHeaderSize;
}

// Whether another program holds the private or the read-only lock. A request
// that concerns only this process's private copy (forShared false while a
// private copy is in use) is never locked.
bool privateLockedByOther(bool forShared);
bool readOnlyByOther(bool forShared);
inline bool lockedByOther(bool forShared)
{
    return privateLockedByOther(forShared) || readOnlyByOther(forShared);
}

// Sets every change flag to this program's AppId.
void markChanged();

// The window of this process's main thread, as the zone records it.
uint32_t ownMainWindow();

// Database path `index` (0 or 1): set only by the creator of the zone (its
// AppId equals CreatorAppId), up to 300 characters; false when refused.
bool setDbPath(int index, std::string_view path);
// The stored path; empty while the zone is not open.
const char *dbPath(int index);

// Clears AppWMString (messages with the database program).
void clearAppWMString();

}  // namespace tavro::zone
