// The data area and the header fields seen from one program.
#include "workplace/zone/zone.h"
#include "tavrolib/c04_paths.h"
#include "zone/zone_fixture.h"

#include <climits>
#include <cstring>

namespace {

using tavro::test::ZoneTest;

// Size in bytes of the data area of every zone opened here.
constexpr int32_t kSize = 64;

// The zone's bytes as they lie in memory: header, then data.
const unsigned char *zoneBytes(void *data)
{
    // The data pointer handed back lies 2048 bytes after the zone's start, so the header is the
    // 2048 bytes before it.
    return static_cast<const unsigned char *>(data) - 2048;
}

TEST_F(ZoneTest, CreatorWritesTheHeaderAtItsOffsets)
{
    tavro::platform::WindowHandle window = ownWindow();
    ASSERT_EQ(open(kSize, 7), 1);
    const unsigned char *zone = zoneBytes(data);
    // Byte 0 holds the size, which fits in one byte. Bytes 16..19 hold the message number and
    // bytes 40..43 the opening window.
    EXPECT_EQ(zone[0], kSize);
    EXPECT_EQ(zone[711], 7);  // CreatorAppId
    uint32_t msg = C01_GetMsgIdent();
    EXPECT_NE(msg, 0u);
    EXPECT_EQ(std::memcmp(zone + 16, &msg, 4), 0);
    EXPECT_EQ(C01_GetOpeningAppHWnd(), window);
    EXPECT_EQ(std::memcmp(zone + 40, &window, 4), 0);

    // Running-window slots start at byte 44, four bytes each. Slot 15 therefore begins at 44 + 15
    // * 4 = 104, and its low byte 0x04 comes first.
    C01_SetRunningAppHWnd(0x01020304, 15);
    EXPECT_EQ(zone[44 + 60], 0x04);
    // Bit -1 writes the whole flags word, whose top byte lies at 719. Clearing bit 31 and setting
    // bit 3 turns 0xA0000001 into 0x20000009. Bit 32 reads 0.
    C01_SetFlags1(-1, 0xA0000001u);
    EXPECT_EQ(zone[719], 0xA0);
    C01_SetFlags1(31, 0);
    C01_SetFlags1(3, 1);
    EXPECT_EQ(C01_GetFlags1(-1), 0x20000009u);
    EXPECT_EQ(C01_GetFlags1(3), 1u);
    EXPECT_EQ(C01_GetFlags1(5), 0u);
    EXPECT_EQ(C01_GetFlags1(32), 0u);

    // The workplace name lies at byte 480. A 400-character database path is cut to 300 characters
    // at byte 1042.
    C04_SetWorkplaceName("Ordinace 2");
    EXPECT_STREQ(reinterpret_cast<const char *>(zone + 480), "Ordinace 2");
    EXPECT_TRUE(tavro::zone::setDbPath(1, std::string(400, 'p')));
    EXPECT_EQ(std::strlen(reinterpret_cast<const char *>(zone + 1042)), 300u);
    // The number 11 is stored at byte 8, and the 500-character text is cut to 300.
    C01_SetAppWMString(0, 11, std::string(500, 't').c_str());
    EXPECT_EQ(zone[8], 11);
    EXPECT_EQ(std::strlen(C01_GetAppWMString()), 300u);
    // The source overlaps the stored text itself; the 299 characters after its first one must come
    // out intact.
    C01_SetAppWMString(0, 12, C01_GetAppWMString() + 1);  // a text of the zone itself
    EXPECT_EQ(std::strlen(C01_GetAppWMString()), 299u);
}

TEST_F(ZoneTest, ValuesAreLittleEndianAndAsIndexScalesPositions)
{
    ASSERT_EQ(open(kSize, 1), 1);
    // With asIndex set, int position 3 means bytes 12..15. -2 is stored as FE FF FF FF, so wide
    // index 6 (bytes 12..13) reads 0xFFFE.
    EXPECT_TRUE(C01_SetInt(3, 1, -2));  // bytes 12..15
    EXPECT_EQ(C01_GetChar(12, 0), 0xFE);
    EXPECT_EQ(C01_GetChar(15, 0), 0xFF);
    EXPECT_EQ(C01_GetWideChar(6, 1), 0xFFFE);
    // Wide index 20 is byte 40. 0x4142 is stored little-endian, so 0x42 comes first.
    EXPECT_TRUE(C01_SetWideChar(20, 1, 0x4142));  // bytes 40, 41
    EXPECT_EQ(C01_GetChar(40, 0), 0x42);
    EXPECT_EQ(C01_GetInt(3, 1), -2);
    // The last position of the data area takes a whole int: the spare bytes.
    EXPECT_TRUE(C01_SetInt(kSize - 1, 0, 0x11223344));
    // Byte position 63 reaches three bytes past the 64-byte area into the spare bytes.
    EXPECT_EQ(C01_GetInt(kSize - 1, 0), 0x11223344);
    // Lengths in wide characters and ints are 64 / 2 = 32 and 64 / 4 = 16. The repeated call must
    // give the same answer.
    EXPECT_EQ(C01_GetWideLen(), kSize / 2);
    EXPECT_EQ(C01_GetWideLen(), kSize / 2);
    EXPECT_EQ(C01_GetIntLen(), kSize / 4);
}

TEST_F(ZoneTest, PositionsOutsideTheDataAreaAreRefused)
{
    ASSERT_EQ(open(kSize, 1), 1);
    // The change flags are cleared first, so the checks at the end see only what the refused calls
    // did.
    C01_SetChange(0);
    struct Case {
        int32_t position;
        TavroBool asIndex;
    } cases[] = {{-1, 0}, {kSize, 0}, {kSize, 1}, {INT32_MAX, 0}, {INT32_MAX, 1}, {INT32_MIN, 1}, {-1, 1}};
    // Both byte positions and scaled indices are refused, including INT32_MAX and INT32_MIN, which
    // would overflow 32 bits when scaled.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " asIndex " << int(c.asIndex));
        EXPECT_FALSE(C01_SetInt(c.position, c.asIndex, 5));
        EXPECT_FALSE(C01_SetWideChar(c.position, c.asIndex, 5));
        EXPECT_FALSE(C01_SetChar(c.position, c.asIndex, 5));
        EXPECT_FALSE(C01_SetString(c.position, c.asIndex, "x", 0));
        EXPECT_FALSE(C01_SetWString(c.position, c.asIndex, u"x", 0));
        EXPECT_EQ(C01_GetInt(c.position, c.asIndex), 0);
        EXPECT_EQ(C01_GetString(c.position, c.asIndex), nullptr);
        EXPECT_EQ(C01_GetWString(c.position, c.asIndex), nullptr);
    }
    // Nothing was written anywhere: not the data, not the spare bytes.
    const unsigned char *zone = zoneBytes(data);
    // The first kSize + 10 data bytes are checked, and byte 23 is the first change flag.
    for (int i = 0; i < kSize + 10; ++i)
        ASSERT_EQ(zone[2048 + i], 0) << i;
    EXPECT_FALSE(C01_GetChange(0, 0));
    EXPECT_EQ(zone[23], 0);
}

TEST_F(ZoneTest, TextsStopAtTheMaximumOrTheEndOfTheArea)
{
    ASSERT_EQ(open(kSize, 1), 1);
    // Every data byte is set to 'x', so any byte not written stays visible.
    std::memset(data, 'x', kSize);
    // A maximum of 5 copies five characters without a terminator. A maximum of 0 copies the whole
    // text with its terminator.
    EXPECT_TRUE(C01_SetString(0, 0, "0123456789", 5));
    EXPECT_EQ(std::string(C01_GetString(0, 0), 6), "01234x");  // no terminator
    EXPECT_TRUE(C01_SetString(10, 0, "abc", 0));
    EXPECT_STREQ(C01_GetString(10, 0), "abc");
    // Running out of the area: what fitted stays, the result is false.
    EXPECT_FALSE(C01_SetString(kSize - 3, 0, "uvwxyz", 0));
    // Byte 61 leaves only three bytes, so "uvw" stays.
    EXPECT_EQ(std::string(C01_GetString(kSize - 3, 0), 3), "uvw");
    EXPECT_TRUE(C01_SetWString(2, 1, u"\u010Cesko", 0));  // bytes 4..15
    EXPECT_EQ(C01_GetWideChar(4, 0), 0x010C);
    EXPECT_EQ(std::u16string(C01_GetWString(2, 1)), u"\u010Cesko");
    // Index 31 is the last wide slot, bytes 62..63, and has no room for "ab" and its terminator. A
    // null text is refused too.
    EXPECT_FALSE(C01_SetWString(kSize / 2 - 1, 1, u"ab", 0));
    EXPECT_FALSE(C01_SetString(0, 0, nullptr, 0));
}

TEST_F(ZoneTest, RangesNeedFirstBelowLastInsideTheArea)
{
    ASSERT_EQ(open(kSize, 1), 1);
    std::memset(data, 'x', kSize);
    struct Case {
        int32_t first, last;
        bool valid;
    } cases[] = {{10, 10, false}, {11, 10, false}, {-1, 5, false}, {5, kSize, false}, {0, kSize - 1, true}};
    // First must lie strictly below last, and both inside 0..63. Only 0..63 passes, and that
    // clears the last byte.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        EXPECT_EQ(C01_ClearSharedZone(c.first, c.last), c.valid);
        EXPECT_EQ(C01_ClearPrivateZone(c.first, c.last), c.valid);
    }
    EXPECT_EQ(C01_GetChar(kSize - 1, 0), 0);
    // Without a private copy there is nothing to copy to or from.
    EXPECT_FALSE(C01_SharedZoneToPrivate(0, 5));
    // The zone was opened without a private copy.
    EXPECT_FALSE(C01_PrivateZoneToShared(0, 5));
}

TEST_F(ZoneTest, ChangeFlagsInTheWriter)
{
    ASSERT_EQ(open(kSize, 9), 1);
    const unsigned char *flags = zoneBytes(data) + 23;
    // Writing the value already stored sets no flag.
    C01_SetInt(0, 0, 0);
    EXPECT_EQ(flags[0], 0);  // the same value again
    C01_SetInt(0, 0, 1);
    // A real change marks all 16 slots with the writer's id 9 and leaves byte 16 alone.
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(flags[slot], 9);
    EXPECT_EQ(flags[16], 0);  // the reserved byte behind the 16 flags
    EXPECT_FALSE(C01_GetChange(0, 0));  // the writer's own change
    // SetChange(0) clears the flags and SetChange(1) sets them to the writer's id. Slot 16 is out
    // of range and reads false.
    C01_SetChange(0);
    EXPECT_EQ(flags[5], 0);
    C01_SetChange(1);
    EXPECT_EQ(flags[15], 9);
    EXPECT_FALSE(C01_GetChange(0, 16));
}

TEST_F(ZoneTest, SlotsOutsideZeroToFifteenAreIgnored)
{
    ASSERT_EQ(open(kSize, 1), 1);
    // There are 16 slots, so every slot tried below is out of range. Header, data and spare bytes
    // must be unchanged afterwards.
    EXPECT_EQ(C01_GetMaxRegApps(), 16);
    const unsigned char *zone = zoneBytes(data);
    std::vector<unsigned char> before(zone, zone + 2048 + kSize + 10);
    for (int32_t slot : {16, 17, -1, INT32_MAX, INT32_MIN}) {
        C01_SetRunningAppHWnd(0x7777, slot);
        EXPECT_EQ(C01_GetRunningAppHWnd(slot), 0u);
    }
    EXPECT_EQ(std::vector<unsigned char>(zone, zone + 2048 + kSize + 10), before);
}

TEST_F(ZoneTest, PrivateBlockIsAZoneOfItsOwn)
{
    struct Case {
        uint8_t appId;
        TavroBool shared;
    } cases[] = {{0, 1}, {5, 0}};
    // App id 0 asking for a shared zone, and app id 5 not asking, both get a private block.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.appId));
        TavroBool shared = c.shared, privateCopy = 1;
        // Both flags come back 0, alloc mode is 1 and no shared segment exists, yet reading and
        // writing data works.
        EXPECT_EQ(C01_OpenShRam(&data, kSize, &shared, &privateCopy, tavro::test::kZoneName, c.appId), 1);
        EXPECT_EQ(shared, 0);
        EXPECT_EQ(privateCopy, 0);
        EXPECT_EQ(C01_GetAllocMode(), 1);
        EXPECT_FALSE(segmentExists());
        EXPECT_TRUE(C01_SetInt(0, 0, 42));
        EXPECT_EQ(C01_GetInt(0, 0), 42);
        // Published settings are for a shared zone only.
        C01_SetSharedVetAnimFilter(3);
        // On a private block the setting is not kept, and the read gives -1.
        EXPECT_EQ(C01_GetSharedVetAnimFilter(-1), -1);
        EXPECT_TRUE(C01_CloseShRam());
    }
}

TEST_F(ZoneTest, ClosedZoneAnswersNothing)
{
    ASSERT_EQ(open(kSize, 1), 1);
    // A second open while one is active returns 3, sets alloc mode 3 and keeps the first size of
    // 64 rather than 128.
    EXPECT_EQ(open(kSize * 2, 2), 3);
    EXPECT_EQ(C01_GetAllocMode(), 3);
    EXPECT_EQ(C01_GetLen(), kSize);
    // Only the first close succeeds. Afterwards each getter gives an empty answer and each setter
    // has no effect.
    EXPECT_TRUE(C01_CloseShRam());
    EXPECT_FALSE(C01_CloseShRam());
    EXPECT_FALSE(C01_Active());
    EXPECT_EQ(C01_GetAllocMode(), 0);
    EXPECT_EQ(C01_GetLen(), 0);
    EXPECT_EQ(C01_GetInt(0, 0), 0);
    EXPECT_FALSE(C01_SetInt(0, 0, 1));
    EXPECT_EQ(C01_GetString(0, 0), nullptr);
    EXPECT_EQ(C01_GetAppWMString(), nullptr);
    EXPECT_FALSE(C01_SetPrivate(1));
    C01_SetRunningAppHWnd(5, 0);
    EXPECT_EQ(C01_GetRunningAppHWnd(0), 0u);
    EXPECT_STREQ(tavro::zone::dbPath(0), "");
    EXPECT_EQ(C04_GetWorkplaceName(), nullptr);
}

TEST_F(ZoneTest, SizesOutOfRangeAreRefused)
{
    // Zero, negative sizes, the int limits and one byte above 64 MiB are all refused.
    for (int32_t size : {0, -1, -2058, INT32_MIN, INT32_MAX, 64 * 1024 * 1024 + 1}) {
        SCOPED_TRACE(size);
        TavroBool shared = 1, privateCopy = 1;
        // data points at a known address first, so a refused open can be seen to leave it
        // untouched. The same size is refused for app id 0 too.
        data = &shared;
        EXPECT_EQ(C01_OpenShRam(&data, size, &shared, &privateCopy, tavro::test::kZoneName, 1), 0);
        EXPECT_EQ(data, &shared);  // nothing handed back
        EXPECT_FALSE(C01_Active());
        EXPECT_FALSE(segmentExists());
        EXPECT_EQ(C01_OpenShRam(&data, size, &shared, &privateCopy, tavro::test::kZoneName, 0), 0);
    }
}

TEST_F(ZoneTest, MessageKinds)
{
    // Each kind function returns its kind number for the arguments it accepts and 0 otherwise. For
    // Change, (0,9), (1,0) and (3,4) are accepted while (3,5) and (1,4) are not.
    EXPECT_EQ(C01_GetMsgSpec_AppMsg(0), 1);
    EXPECT_EQ(C01_GetMsgSpec_AppMsg(1), 1);
    EXPECT_EQ(C01_GetMsgSpec_AppMsg(3), 0);
    EXPECT_EQ(C01_GetMsgSpec_CmdLineChange(0), 2);
    EXPECT_EQ(C01_GetMsgSpec_CmdLineChange(2), 2);
    EXPECT_EQ(C01_GetMsgSpec_CmdLineChange(80), 0);
    EXPECT_EQ(C01_GetMsgSpec_Change(0, 9), 3);
    EXPECT_EQ(C01_GetMsgSpec_Change(1, 0), 4);
    EXPECT_EQ(C01_GetMsgSpec_Change(3, 4), 4);
    EXPECT_EQ(C01_GetMsgSpec_Change(3, 5), 0);
    EXPECT_EQ(C01_GetMsgSpec_Change(1, 4), 0);
    // Registering the app message name gives the same number as C01_GetMsgIdent, and a null name
    // gives 0.
    EXPECT_EQ(C01_GetNewMsgId("tavrolib_wm_AppMsg"), C01_GetMsgIdent());
    EXPECT_EQ(C01_GetNewMsgId(nullptr), 0u);
}

}  // namespace
