// The zone between real programs: this test process and tavro_zone_helper.
#include "platform/process.h"
#include "workplace/services.h"
#include "workplace/zone/zone.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c02_appcontrol.h"
#include "tavrolib/c07_language.h"
#include "zone/zone_fixture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using tavro::test::kZoneName;
using tavro::test::ZoneTest;

std::string openLine(int size, int appId, int privateCopy = 0, const std::string &name = kZoneName)
{
    return "open " + name + " " + std::to_string(size) + " " + std::to_string(appId) + " 1 "
        + std::to_string(privateCopy);
}

TEST_F(ZoneTest, AttachersGetTheSmallerSize)
{
    auto &creator = helper();
    std::string creatorWindow = ask(creator, "window");
    ASSERT_EQ(ask(creator, openLine(100, 1)), "1 100 1 0");
    ASSERT_EQ(ask(creator, "setint 96 16909060"), "1");  // 0x01020304

    EXPECT_EQ(open(200, 2), 2);
    EXPECT_EQ(C01_GetLen(), 100);
    EXPECT_EQ(C01_GetInt(96, 0), 0x01020304);
    EXPECT_EQ(C01_GetChar(96, 0), 0x04);
    EXPECT_EQ(std::to_string(C01_GetOpeningAppHWnd()), creatorWindow);

    auto &smaller = helper();
    EXPECT_EQ(ask(smaller, openLine(50, 3)), "2 50 1 0");
    EXPECT_EQ(ask(smaller, "getint 96"), "0");  // beyond its own size
    EXPECT_EQ(ask(smaller, "setstr 10 seen by all"), "1");
    EXPECT_STREQ(C01_GetString(10, 0), "seen by all");
}

TEST_F(ZoneTest, ChangeFlagsSeenFromBothSides)
{
    ASSERT_EQ(open(64, 1), 1);
    auto &other = helper();
    ASSERT_EQ(ask(other, openLine(64, 2)), "2 64 1 0");
    ASSERT_EQ(ask(other, "setint 8 5"), "1");
    EXPECT_TRUE(C01_GetChange(0, 0));
    EXPECT_TRUE(C01_GetChange(0, 15));
    EXPECT_EQ(ask(other, "getchange 0 0"), "0");  // its own change

    EXPECT_TRUE(C01_GetChange(1, 3));  // taken and cleared
    EXPECT_FALSE(C01_GetChange(0, 0));
    ASSERT_EQ(ask(other, "setint 8 5"), "1");  // the same value again
    EXPECT_FALSE(C01_GetChange(0, 0));

    C01_SetInt(8, 0, 6);
    EXPECT_EQ(ask(other, "getchange 4 1"), "1");
    EXPECT_EQ(ask(other, "getchange 4 0"), "0");
}

// While this program holds the private lock, the others' writes to the zone,
// registrations and lock requests are refused; a program with a private copy
// still refreshes it and writes in it.
TEST_F(ZoneTest, PrivateLockHoldsOtherProgramsOff)
{
    ASSERT_EQ(open(64, 1), 1);
    ASSERT_TRUE(C01_SetInt(0, 0, 1234));
    auto &withCopy = helper();
    auto &plain = helper();
    ASSERT_EQ(ask(withCopy, openLine(64, 2, 1)), "2 64 1 1");
    ASSERT_EQ(ask(plain, openLine(64, 3)), "2 64 1 0");
    ask(withCopy, "window");
    ASSERT_TRUE(C01_SetPrivate(1));

    EXPECT_EQ(ask(withCopy, "setprivate 1"), "0");
    EXPECT_EQ(ask(withCopy, "setreadonly 1"), "0");
    EXPECT_EQ(ask(withCopy, "register 2"), "0");
    EXPECT_EQ(ask(withCopy, "getprivate 1"), "1");
    EXPECT_EQ(ask(withCopy, "getprivate 0"), "0");
    EXPECT_EQ(ask(withCopy, "toshared 0 7"), "0");
    EXPECT_EQ(ask(withCopy, "clearshared 0 7"), "0");
    EXPECT_EQ(ask(withCopy, "getint 0"), "0");
    EXPECT_EQ(ask(withCopy, "toprivate 0 7"), "1");
    EXPECT_EQ(ask(withCopy, "getint 0"), "1234");
    EXPECT_EQ(ask(withCopy, "setint 4 9"), "1");
    EXPECT_EQ(ask(withCopy, "clearprivate 0 3"), "1");
    EXPECT_EQ(ask(plain, "setint 0 99"), "0");
    EXPECT_EQ(ask(plain, "setstr 0 x"), "0");
    EXPECT_EQ(ask(plain, "clearprivate 0 3"), "0");
    EXPECT_EQ(C01_GetInt(0, 0), 1234);
    EXPECT_EQ(C01_GetInt(4, 0), 0);

    // The read-only lock refuses writes, not lock requests.
    ASSERT_TRUE(C01_SetPrivate(0));
    ASSERT_TRUE(C01_SetReadOnly(1));
    EXPECT_EQ(ask(plain, "setint 0 99"), "0");
    EXPECT_EQ(ask(withCopy, "toshared 0 7"), "0");
    EXPECT_EQ(ask(plain, "setreadonly 0"), "1");
    EXPECT_EQ(ask(plain, "setint 0 99"), "1");
    EXPECT_EQ(ask(withCopy, "toshared 0 7"), "1");
    EXPECT_EQ(C01_GetInt(0, 0), 0);  // the copy's cleared bytes
}

// The helpers' windows log each application message into the zone: int 0
// counts, int 1 + n the window, int 32 + n wParam * 1000 + lParam.
std::vector<std::pair<uint32_t, int32_t>> messageLog()
{
    std::vector<std::pair<uint32_t, int32_t>> log;
    for (int32_t n = 0; n < C01_GetInt(0, 1); ++n)
        log.emplace_back(static_cast<uint32_t>(C01_GetInt(1 + n, 1)), C01_GetInt(32 + n, 1));
    return log;
}

TEST_F(ZoneTest, ApplicationMessagesGoToEverySlotThenToTheCreator)
{
    ownWindow();
    ASSERT_EQ(open(256, 1), 1);
    auto &b = helper();
    auto &c = helper();
    ASSERT_EQ(ask(b, openLine(256, 2)), "2 256 1 0");
    ASSERT_EQ(ask(c, openLine(256, 3)), "2 256 1 0");
    auto b1 = static_cast<uint32_t>(std::stoul(ask(b, "window")));
    auto b2 = static_cast<uint32_t>(std::stoul(ask(b, "window")));
    auto c1 = static_cast<uint32_t>(std::stoul(ask(c, "window")));
    ASSERT_EQ(ask(b, "register 7 1"), std::to_string(b2));
    ASSERT_EQ(ask(b, "register 0 0"), std::to_string(b1));
    ASSERT_EQ(ask(c, "register 3 0"), std::to_string(c1));

    C01_SendAppWM(0, 73);
    // Sent: every receiver has handled it when the call returns.
    using Log = std::vector<std::pair<uint32_t, int32_t>>;
    EXPECT_EQ(messageLog(), (Log{{b1, 1073}, {c1, 1073}, {b2, 1073}}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(logCountAtReceipt[0], 3);  // the creator's window came last
    EXPECT_EQ(received[0].wParam, 1u);
    EXPECT_EQ(received[0].lParam, 73);

    // A code above 127 travels as a signed byte; a target gets it alone.
    C01_SetAppWMString(c1, 200, "Pozor");
    EXPECT_EQ(messageLog().back(), std::make_pair(c1, 1000 - 56));
    EXPECT_EQ(C01_GetAppWMchar(), 200);
    EXPECT_STREQ(C01_GetAppWMString(), "Pozor");

    // Change notices go to the registered windows of flagged slots.
    ASSERT_EQ(ask(c, "setint 200 1"), "1");
    std::size_t before = messageLog().size();
    C01_SendChangesToApps();
    Log log = messageLog();
    ASSERT_EQ(log.size(), before + 3);
    EXPECT_EQ(log[before], std::make_pair(b1, 3004));
    EXPECT_EQ(log[before + 2], std::make_pair(b2, 3004));
}

TEST_F(ZoneTest, PostedMessagesDoNotWaitForTheReceiver)
{
    ASSERT_EQ(open(256, 1), 1);
    auto &b = helper();
    ASSERT_EQ(ask(b, openLine(256, 2)), "2 256 1 0");
    auto b1 = static_cast<uint32_t>(std::stoul(ask(b, "window")));
    ASSERT_EQ(ask(b, "block"), "blocked");
    C01_SetPostMessage(1);
    C01_SendAppWM(b1, 80);
    EXPECT_EQ(C01_GetInt(0, 1), 0);  // not handled yet: the receiver handles nothing
    b.sendLine("go");
    EXPECT_EQ(b.readLine(), "released");
    EXPECT_TRUE(tavro::platform::waitUntil([] { return C01_GetInt(0, 1) == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(C01_GetInt(32, 1), 1080);
}

TEST_F(ZoneTest, CommandLineGoesToTheCreator)
{
    ownWindow();
    ASSERT_EQ(open(64, 1), 1);
    C01_TransmitCmdLineParams();  // the creator itself hands nothing over
    EXPECT_TRUE(received.empty());

    auto &b = helper({"/patient:42", "two words"});
    ASSERT_EQ(ask(b, openLine(64, 2)), "2 64 1 0");
    ASSERT_EQ(ask(b, "post 1"), "ok");
    ASSERT_EQ(ask(b, "transmit"), "ok");
    ASSERT_TRUE(eventually([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].lParam, 2);
    EXPECT_EQ(C01_GetMsgSpec_CmdLineChange(received[0].lParam), 2);
    EXPECT_TRUE(C01_ReceiveCmdLineParams());
    EXPECT_STREQ(C00_GetCommandLine(), "/patient:42 \"two words\"");
    EXPECT_STREQ(C00_GetCmdLineParam("/patient:", 0), "42");
}

TEST_F(ZoneTest, AttachedProgramTakesWhatTheCreatorPublishes)
{
    auto &creator = helper();
    ASSERT_EQ(ask(creator, openLine(64, 4)), "1 64 1 0");
    ASSERT_EQ(ask(creator, "setnational"), "ok");
    ASSERT_EQ(ask(creator, "setvet 42"), "ok");
    ASSERT_EQ(ask(creator, "setdbpath 0 /data/kartex"), "1");
    EXPECT_EQ(ask(creator, "vet"), "-1");  // the creator reads its default

    C07_SetJazyk('E', 0);
    C00_SetCas24hod(1);
    C00_SetDateFormat(0);
    ASSERT_EQ(open(64, 5), 2);
    EXPECT_FALSE(tavro::zone::setDbPath(0, "/elsewhere"));
    EXPECT_STREQ(tavro::zone::dbPath(0), "/data/kartex");
    EXPECT_EQ(C01_GetSharedVetAnimFilter(-1), 42);
    C01_SetSharedVetAnimFilter(7);  // only the creator stores it
    EXPECT_EQ(ask(creator, "vet"), "-1");
    EXPECT_EQ(C01_GetSharedVetAnimFilter(-1), 42);

    ASSERT_TRUE(C01_IsSharedNational());
    C01_SwitchToSharedNational();
    int32_t code = 0;
    EXPECT_EQ(C07_GetJazyk(&code), 'D');
    EXPECT_NE(code, 0);
    EXPECT_EQ(C00_GetCas24hod(), 0);
    EXPECT_EQ(C00_GetDateFormat(), 3);
    EXPECT_TRUE(tavro::hooks::chSortsAsOneLetter());
    EXPECT_EQ(tavro::hooks::birthNumberMode(), 2);

    C04_SetWorkplaceName("Ordinace 2");
    EXPECT_EQ(ask(creator, "workplace"), "=Ordinace 2");
}

TEST_F(ZoneTest, ZoneOfAKilledCreatorIsNotAttached)
{
    auto &creator = helper();
    ASSERT_EQ(ask(creator, openLine(64, 1)), "1 64 1 0");
    ASSERT_EQ(ask(creator, "setint 0 77"), "1");
    ASSERT_EQ(ask(creator, "setprivate 1"), "1");
    creator.kill();
    EXPECT_TRUE(segmentExists());  // left behind by the killed program

    EXPECT_EQ(open(64, 2), 1);
    EXPECT_EQ(C01_GetInt(0, 0), 0);
    EXPECT_FALSE(C01_GetPrivate(1));
    EXPECT_TRUE(C01_SetInt(0, 0, 5));
}

TEST_F(ZoneTest, LastProgramOutRemovesTheZone)
{
    ASSERT_EQ(open(64, 1), 1);
    auto &other = helper();
    ASSERT_EQ(ask(other, openLine(64, 2)), "2 64 1 0");
    EXPECT_TRUE(C01_CloseShRam());
    EXPECT_TRUE(segmentExists());  // the other program still maps it
    ASSERT_EQ(ask(other, "setint 0 3"), "1");
    ASSERT_EQ(ask(other, "close"), "1");
    EXPECT_FALSE(segmentExists());
    EXPECT_EQ(open(64, 1), 1);
    EXPECT_EQ(C01_GetInt(0, 0), 0);
}

// Zones of the wrong size: a file left with nobody on it is replaced; one a
// live program maps is refused unless its header fits it.
TEST_F(ZoneTest, ZoneOfTheWrongSize)
{
    std::string segment = tavro::platform::SharedMemory::segmentName(kZoneName);
    int fd = ::shm_open(segment.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 17), 0);
    ::close(fd);
    EXPECT_EQ(open(64, 1), 1);
    EXPECT_EQ(C01_GetLen(), 64);
    ASSERT_TRUE(C01_CloseShRam());

    struct Case {
        int segmentSize;
        uint32_t word0;
        int32_t expected;
    } cases[] = {{100, 0, 0}, {100, 64, 0}, {3000, 5000, 0}, {2058, 0, 0}, {3000, 500, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.segmentSize << " claims " << c.word0);
        auto &other = helper();
        ASSERT_EQ(ask(other, "raw " + std::string(kZoneName) + " " + std::to_string(c.segmentSize) + " "
                                 + std::to_string(c.word0)),
                  "held");
        EXPECT_EQ(open(600, 1), c.expected);
        EXPECT_EQ(C01_Active(), c.expected != 0);
        EXPECT_EQ(C01_GetLen(), c.expected ? 500 : 0);
        EXPECT_FALSE(C01_SetInt(600, 0, 1));
        C01_CloseShRam();
        other.wait();
    }
}

// C02_ApplRun waits for a program of the suite to register in slot 0.
TEST_F(ZoneTest, ApplRunWaitsForTheRegistration)
{
    ASSERT_EQ(open(64, 1), 1);
    std::string line = tavro::test::helperPath("tavro_zone_helper") + " --register-later " + kZoneName + " 400";
    TavroProcess process = 0;
    TavroWindow window = 0;
    // Without a wait for its first window, only the wait for the slot finds one.
    ASSERT_EQ(C02_ApplRun(line.c_str(), &process, &window, 0), 1);
    EXPECT_NE(window, 0u);
    EXPECT_EQ(window, C01_GetRunningAppHWnd(0));
    EXPECT_TRUE(C02_ApplClose(&process, &window, 10, 0));
}

}  // namespace

namespace {

// The service tool shows the zone as it is and changes nothing in it.
TEST_F(ZoneTest, ToolShowsTheZoneWithoutTouchingIt)
{
    tavro::test::ChildProcess none(TAVRO_ZONE_TOOL, {});
    EXPECT_EQ(none.readLine(), "zone QDB2HLAVICKA: not open (no program maps it)");
    EXPECT_EQ(none.wait(), 1);

    ASSERT_EQ(open(64, 3), 1);
    C01_SetRunningAppHWnd(4242, 2);
    C01_SetInt(0, 0, 1);  // change flags: 3
    std::vector<unsigned char> before(static_cast<unsigned char *>(data) - 2048,
                                      static_cast<unsigned char *>(data) + 64);
    tavro::test::ChildProcess tool(TAVRO_ZONE_TOOL, {});
    std::string output;
    for (std::string line = tool.readLine(); !line.empty(); line = tool.readLine())
        output += line + "\n";
    EXPECT_EQ(tool.wait(), 0);
    EXPECT_NE(output.find("     2           3  4242 (gone)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("data size 64, creator AppId 3"), std::string::npos) << output;
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char *>(data) - 2048,
                                         static_cast<unsigned char *>(data) + 64),
              before);
}

// Asked for a zone that no program has open, the tool leaves no lock file
// of that name in the runtime folder: it makes none, and it removes the one
// (and the segment) that a killed program left.
TEST_F(ZoneTest, ToolLeavesNoLockOfAZoneThatIsNotOpen)
{
    struct Case {
        const char *what;
        const char *name;
        bool killedProgram;
    } const cases[] = {{"never opened", "NEVEROPENED", false}, {"its program killed", kZoneName, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lockFile = tavro::platform::SharedMemory::lockPath(c.name);
        if (c.killedProgram) {
            auto &holder = helper();
            ASSERT_EQ(ask(holder, openLine(64, 1, 0, c.name)), "1 64 1 0");
            holder.kill();
            ASSERT_TRUE(std::filesystem::exists(lockFile));
            ASSERT_TRUE(segmentExists(c.name));
        }
        tavro::test::ChildProcess tool(TAVRO_ZONE_TOOL, {c.name});
        EXPECT_EQ(tool.readLine(), std::string("zone ") + c.name + ": not open (no program maps it)");
        EXPECT_EQ(tool.wait(), 1);
        EXPECT_FALSE(std::filesystem::exists(lockFile));
        EXPECT_FALSE(segmentExists(c.name));
    }
    // A program opens the zone afresh after the tool cleared it.
    EXPECT_EQ(open(64, 2), 1);
}

}  // namespace
