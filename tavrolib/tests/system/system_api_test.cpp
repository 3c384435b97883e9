// Module C00's system functions: version, computer facts, free space,
// volumes, serial ports, optional libraries and error texts.
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c17_registry.h"

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// The version query is checked against uname: kind 1 returns the library's current-system code,
// and kind 0 returns the packed kernel major and minor numbers. The kernel release string supplies
// both the text written to the buffer and the dotted version number.
TEST(SystemVersion, CurrentSystemCodeAndKernelNumbers)
{
    struct utsname names {};
    ASSERT_EQ(uname(&names), 0);
    int32_t major = -1, minor = -1, build = -1, platform = -1;
    char csd[200];
    // The limit is 199 for a 200-byte buffer, which leaves room for the terminator. The text
    // written is the kernel release cut to 128 characters.
    EXPECT_EQ(C00_GetWindowsInfo2(1, &major, &minor, &build, &platform, csd, 199), C00_SYSTEM_CODE_CURRENT);
    EXPECT_EQ(C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0), C00_SYSTEM_CODE_CURRENT);
    // Kind 0 puts major in the high 16 bits and minor in the low 16. For example, kernel 6.1 gives
    // 6 << 16 | 1 = 393217.
    EXPECT_EQ(C00_GetWindowsInfo2(0, nullptr, nullptr, nullptr, nullptr, nullptr, 0), major << 16 | minor);
    EXPECT_EQ(platform, 2);
    EXPECT_EQ(std::string(csd), std::string(names.release).substr(0, 128));
    // The prefix length is the three numbers' digit counts plus two dots. With major 6, minor 1
    // and build 0, "6.1.0" is compared with the first 1 + 1 + 1 + 2 = 5 characters of the release.
    EXPECT_EQ(std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build),
              std::string(names.release).substr(0, std::to_string(major).size() + std::to_string(minor).size() +
                                                       std::to_string(build).size() + 2));
    // A limit of 3 cuts the written text to exactly three characters, so this check needs a
    // release string at least that long.
    C00_GetWindowsInfo2(1, nullptr, nullptr, nullptr, nullptr, csd, 3);
    EXPECT_EQ(std::strlen(csd), 3u);

    std::string name = C00_GetWindowsName();
    std::string version = " / v" + std::to_string(major) + "." + std::to_string(minor) + " b" + std::to_string(build);
    EXPECT_EQ(name.rfind("Linux ", 0), 0u) << name;
    // The name embeds " / vMAJOR.MINOR bBUILD / release / ". For 6, 1 and 0 that is " / v6.1 b0 /
    // " followed by the release and " / ".
    EXPECT_NE(name.find(version + " / " + names.release + " / "), std::string::npos) << name;
    // On a 64-bit build the name must end in " / 64-bit". On other builds only the "-bit" ending
    // is checked.
    EXPECT_TRUE(name.ends_with(sizeof(void *) == 8 ? " / 64-bit" : "-bit")) << name;
    EXPECT_EQ(C00_GetWindowsXbits(), sizeof(void *) == 8 ? 64 : 32);
    // The 32-on-64 query answers false for a zero handle, for this process's id and for an
    // arbitrary large value alike.
    EXPECT_FALSE(C00_IsWow64Process(0));
    EXPECT_FALSE(C00_IsWow64Process(static_cast<uintptr_t>(getpid())));
    EXPECT_FALSE(C00_IsWow64Process(0x7FFFFFF0));
}

TEST(PcInfo, GatheredFacts)
{
    // These kinds answer -1 and string kind 2 is empty until kind -1 has gathered the facts. This
    // holds only if nothing earlier in the process gathered them.
    for (int32_t kind : {0, 10, 11, 12, 13, 14})
        EXPECT_EQ(C00_GetPcInfo(kind, nullptr), -1) << kind;
    EXPECT_STREQ(C00_GetPcInfoStr(2, nullptr), "");
    // Kind -1 with a path gathers the facts and returns 1. After it, kind 10 is the online
    // processor count and kind 0 is the root file system id cut to 32 bits.
    EXPECT_EQ(C00_GetPcInfo(-1, "/"), 1);
    EXPECT_EQ(C00_GetPcInfo(10, nullptr), static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_NE(std::string(C00_GetPcInfoStr(2, nullptr)), "");
    // The string form of kind 10 is the decimal text of its number.
    EXPECT_EQ(std::string(C00_GetPcInfoStr(10, nullptr)), std::to_string(C00_GetPcInfo(10, nullptr)));
    struct statvfs st {};
    ASSERT_EQ(statvfs("/", &st), 0);
    EXPECT_EQ(static_cast<uint32_t>(C00_GetPcInfo(0, nullptr)), static_cast<uint32_t>(st.f_fsid));
    int32_t speed = C00_GetPcInfo(50, nullptr);
    EXPECT_GT(speed, 0);
    EXPECT_EQ(C00_GetPcInfo(50, nullptr), speed);  // measured once
    // Kind 71 never exceeds kind 70. Kind 70 is also the memory figure that C00_ComparePcPower
    // writes back.
    EXPECT_GT(C00_GetPcInfo(70, nullptr), 0);
    EXPECT_LE(C00_GetPcInfo(71, nullptr), C00_GetPcInfo(70, nullptr));
    // Kind 60 and an unknown kind such as 999 answer 0, not the -1 of facts not yet gathered.
    EXPECT_EQ(C00_GetPcInfo(60, nullptr), 0);
    EXPECT_EQ(C00_GetPcInfo(999, nullptr), 0);
}

TEST(PcInfo, ComparePower)
{
    int32_t speed = 1, memory = 1, freeMemory = 1, disk = 1, width = 1024, height = 768, depth = 16;
    // 0x7FFFFFFF means no argument fell short. The pointers are in-out: memory receives the
    // machine's figure, disk a positive value, and width 0.
    EXPECT_EQ(C00_ComparePcPower(&speed, &memory, &freeMemory, &disk, "/", &width, &height, &depth), 0x7FFFFFFF);
    EXPECT_EQ(memory, C00_GetPcInfo(70, nullptr));
    EXPECT_GT(disk, 0);
    EXPECT_EQ(width, 0);  // not known here, and no shortfall
    memory = 0x7FFFFFFF;
    disk = 0x7FFFFFFF;
    uint32_t result = static_cast<uint32_t>(C00_ComparePcPower(nullptr, &memory, nullptr, &disk, nullptr, nullptr,
                                                               nullptr, nullptr));
    // Memory and disk ask for the maximum, so their bits 0x2 and 0x8 are cleared and the sign bit
    // is set: 0x80000000 | 0x7FFFFFF5 = 0xFFFFFFF5.
    EXPECT_EQ(result, 0x80000000u | (0x7FFFFFFFu & ~0x2u & ~0x8u));
    EXPECT_EQ(C00_ComparePcPower(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0x7FFFFFFF);
    // 96 pixels at 96 per inch is one inch, which is 2540 hundredths of a millimetre. Going the
    // other way, 2540 hundredths at 300 per inch is 300 pixels.
    EXPECT_EQ(C00_PixelsToMilimeters100(96, 96), 2540);
    EXPECT_EQ(C00_MilimetersToPixels100(2540, 300), 300);
    // A zero resolution gives 2540 for one pixel, the same as one pixel per inch.
    EXPECT_EQ(C00_PixelsToMilimeters100(1, 0), 2540);
}

TEST(DiskSpace, SpaceAndLimits)
{
    tavro::test::TempRoot root;
    uint32_t highFree = 0, highTotal = 0;
    // The return value carries the low 32 bits and the pointer receives the high 32. A fourth
    // argument of 1 asks for free space and 0 for total space.
    uint64_t free = static_cast<uint32_t>(C00_GetDiskSpace(0, root.path().c_str(), &highFree, 1, 0));
    uint64_t total = static_cast<uint32_t>(C00_GetDiskSpace(0, root.path().c_str(), &highTotal, 0, 0));
    free |= static_cast<uint64_t>(highFree) << 32;
    total |= static_cast<uint64_t>(highTotal) << 32;
    EXPECT_GT(free, 0u);
    EXPECT_LE(free, total);
    // Without the high-part pointer, the call returns -1 exactly when the total does not fit in 32
    // bits.
    EXPECT_EQ(C00_GetDiskSpace(0, root.path().c_str(), nullptr, 0, 0) == -1, total >> 32 != 0);
    // Drive letters, small drive numbers and "C:\" paths all give 0 here.
    EXPECT_EQ(C00_GetDiskSpace('C', nullptr, &highFree, 1, 0), 0);
    EXPECT_EQ(C00_GetDiskSpace(3, nullptr, &highFree, 1, 0), 0);
    EXPECT_EQ(C00_GetDiskSpace(0, "C:\\", &highFree, 1, 0), 0);

    // Setting a valid slot returns the stored value. Slot 4 is refused with 0, and reading slot -1
    // gives 0.
    EXPECT_EQ(C00_SetFreeDiskSpLimit100k(0, 1), 1);
    EXPECT_EQ(C00_GetFreeDiskSpLimit100k(0), 1);
    EXPECT_STREQ(C00_FreeDiskSpaceUnderLimit(0, root.path().c_str()), "");
    // The largest limit puts any real volume under it. The text is then "(N.N MB)", with exactly
    // one decimal digit.
    C00_SetFreeDiskSpLimit100k(1, 0x7FFFFFFF);
    std::string under = C00_FreeDiskSpaceUnderLimit(1, root.path().c_str());
    EXPECT_TRUE(under.starts_with("(") && under.ends_with(" MB)") && under[under.size() - 6] == '.') << under;
    // A drive-letter path reports its letter and 0.0 MB. Slot 2, still at limit 0, reports
    // nothing.
    EXPECT_STREQ(C00_FreeDiskSpaceUnderLimit(1, "C:\\data"), "C: (0.0 MB)");
    EXPECT_STREQ(C00_FreeDiskSpaceUnderLimit(2, "C:\\data"), "");  // limit 0
    EXPECT_EQ(C00_SetFreeDiskSpLimit100k(4, 5), 0);
    EXPECT_EQ(C00_GetFreeDiskSpLimit100k(-1), 0);
    // Both slots are reset to 0 so their limits do not leak into later tests in the same process.
    C00_SetFreeDiskSpLimit100k(0, 0);
    C00_SetFreeDiskSpLimit100k(1, 0);
}

TEST(Volumes, DrivesAndVolumeInfo)
{
    uint32_t serial = 0;
    int32_t type = -1;
    // The serial is the low 32 bits of the root file system id, and the type matches
    // C00_GetDriveType for the same path.
    C00_GetVolumeInfo("/", &serial, &type);
    struct statvfs st {};
    ASSERT_EQ(statvfs("/", &st), 0);
    EXPECT_EQ(serial, static_cast<uint32_t>(st.f_fsid));
    EXPECT_EQ(type, C00_GetDriveType("/"));
    // A drive-letter path returns null and zeroes the serial.
    EXPECT_EQ(C00_GetVolumeInfo("C:\\", &serial, &type), nullptr);
    EXPECT_EQ(serial, 0u);
    // A third argument of 0 gives null even for fixed drives, and an unknown type such as 99 gives
    // null too.
    EXPECT_EQ(C00_GetDriveTypePath(C00_DRIVE_FIXED, 0, 0, 'A', 'Z'), nullptr);
    EXPECT_EQ(C00_GetDriveTypePath(99, 0, 1, 'A', 'Z'), nullptr);
    // A memory-backed mount may not exist. When one is found, its path ends with '/' and
    // classifies back as a RAM disk.
    if (const char *memory = C00_GetDriveTypePath(C00_DRIVE_RAMDISK, 0, 1, 'A', 'Z')) {
        EXPECT_EQ(std::string(memory).back(), '/');
        EXPECT_EQ(C00_GetDriveType(memory), C00_DRIVE_RAMDISK);
    }
}

TEST(SerialPorts, StatusAndLists)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string terminal = ptsname(master);
    // A pseudo-terminal slave counts as a serial port with status 1.
    EXPECT_EQ(C00_GetComStatus(terminal.c_str()), 1);
    // A leading "\\.\" is stripped before the path is examined.
    EXPECT_EQ(C00_GetComStatus(("\\\\.\\" + terminal).c_str()), 1);
    close(master);
    // Status 2 covers non-terminals, Windows port names, empty text and null alike.
    EXPECT_EQ(C00_GetComStatus("/dev/null"), 2);  // no terminal
    EXPECT_EQ(C00_GetComStatus("COM1"), 2);
    EXPECT_EQ(C00_GetComStatus(""), 2);
    EXPECT_EQ(C00_GetComStatus(nullptr), 2);

    // Index -1 returns the number of ports without writing any item.
    int32_t ports = C00_GetComItems(0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    // The "SerialComm" device class counts the same ports, while "video" finds none.
    EXPECT_EQ(C00_GetDevices("SerialComm", nullptr, 0, 3, " = ", nullptr), ports);
    EXPECT_EQ(C00_GetDevices("video", nullptr, 0, 3, " = ", nullptr), 0);
    char list[4096] = "";
    // The class name matches regardless of case. Each entry is written as "\Device\NAME", the
    // separator, the device path, then the line end.
    C00_GetDevices2("serialcomm", list, 4095, 3, "=", ";", 0, 1);
    if (ports > 0) {
        char port[301] = "";
        C00_GetComItems(0, 0, port, nullptr, nullptr, nullptr, nullptr, -1);
        std::string name = std::string(port).substr(5);  // after "/dev/"
        EXPECT_EQ(std::string(list), "\\Device\\" + name + "=" + port + ";");
    }
    // Prefilling with "stale" shows that a missing index clears the outputs rather than leaving
    // them untouched.
    char port[20] = "stale", key[20] = "stale";
    int32_t adapters = C00_GetComItems(1, 999, port, nullptr, nullptr, nullptr, key, 19);
    EXPECT_GE(adapters, 0);
    EXPECT_STREQ(port, "");
    EXPECT_STREQ(key, "");
    // An unknown item kind such as 7 returns 0.
    EXPECT_EQ(C00_GetComItems(7, 0, port, nullptr, nullptr, nullptr, nullptr, 19), 0);
}

TEST(RegistryList, ValuesAsLines)
{
    tavro::test::TempRoot root;
    const char *key = "SOFTWARE\\TAVRO\\List";
    ASSERT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "Name", "hello world, long text"));
    ASSERT_TRUE(C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "Count", 300));
    char out[200] = "stale";
    // The list uses a two-space indent, a name column of 8 and a type column of 10, and cuts each
    // value to 16 characters. "hello world, long text" becomes "hello world, lon", and 300 becomes
    // "300 [0x0000012C]", exactly 16.
    EXPECT_EQ(C00_GetRegistryItemList(TAVRO_HKEY_LOCAL_MACHINE, key, out, 199, "  ", 8, 10, 16), 2);
    EXPECT_STREQ(out, "  Name    SZ        hello world, lon\r\n"
                      "  Count   DWORD     300 [0x0000012C]\r\n");
    // With no indent and zero-width columns only the values remain, cut to 5 characters: "hello"
    // and "300 [".
    EXPECT_EQ(C00_GetRegistryItemList(TAVRO_HKEY_LOCAL_MACHINE, key, out, 199, nullptr, 0, 0, 5), 2);
    EXPECT_STREQ(out, "hello\r\n300 [\r\n");
    // A missing key returns 0 items and still clears the output.
    EXPECT_EQ(C00_GetRegistryItemList(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\None", out, 199, "", 8, 8, 8), 0);
    EXPECT_STREQ(out, "");
    // A null output still returns the item count.
    EXPECT_EQ(C00_GetRegistryItemList(TAVRO_HKEY_LOCAL_MACHINE, key, nullptr, 0, "", 8, 8, 8), 2);
}

TEST(OptionalLibraries, Presence)
{
    // When the library loads and exports the symbol, the result is the absolute path of the loaded
    // file.
    std::string found = C00_TestDllModulePresence("libm.so.6", "cos");
    EXPECT_EQ(found.front(), '/') << found;
    EXPECT_NE(found.find("libm"), std::string::npos);
    // Every failure gives the text "0": a missing symbol, a missing file, an empty or null name,
    // or a file that is not a library.
    EXPECT_STREQ(C00_TestDllModulePresence("libm.so.6", "no_such_function"), "0");
    EXPECT_STREQ(C00_TestDllModulePresence("/no/such/library.so", nullptr), "0");
    EXPECT_STREQ(C00_TestDllModulePresence("", "cos"), "0");
    EXPECT_STREQ(C00_TestDllModulePresence(nullptr, nullptr), "0");
    tavro::test::TempRoot root;
    std::string text = root.path() + "/plain.so";
    std::ofstream(text) << "not a library";
    EXPECT_STREQ(C00_TestDllModulePresence(text.c_str(), nullptr), "0");
}

TEST(ErrorTexts, FromErrorNumbers)
{
    EXPECT_STREQ(C00_GetErrorString(2, nullptr, 0), "No such file or directory");
    // Base 16 writes 'E', eight zero-padded hex digits and 'h', then " - " and the system text.
    EXPECT_STREQ(C00_GetErrorNrString(2, nullptr, 0, 16), "E00000002h - No such file or directory");
    // With 1 in place of 16 the number is plain decimal.
    EXPECT_STREQ(C00_GetErrorNrString(13, nullptr, 0, 1), "E13 - Permission denied");
    char out[8];
    // A limit of 7 cuts "E2 - No such file or directory" to its first seven characters, and the
    // call returns that buffer's text.
    EXPECT_STREQ(C00_GetErrorNrString(2, out, 7, 1), "E2 - No");
    // Negative and unknown numbers still give some text, and that text never contains a line
    // break.
    EXPECT_EQ(std::string(C00_GetErrorString(-5, nullptr, 0)).find('\n'), std::string::npos);
    EXPECT_NE(std::string(C00_GetErrorString(99999, nullptr, 0)), "");
}

}  // namespace

namespace {

TEST(SmallServices, ProcPropBuildsTextsFromNumbers)
{
    // 'A' ^ 1 = '@'; ('T' + 2) - 2 = 'T'; ('a' * 2) / 2 = 'a'; -1 ends the text.
    EXPECT_STREQ(static_cast<const char *>(C00_ProcProp(0, 0, 0, 0, 0, nullptr, 0, 'T', 'A', 'V', -1, 'X',
                                                        0, 0, 0, 0, 0, 0)),
                 "TAV");
    // A third argument of 1 XORs each character with 1, so 'A' ^ 1 comes back as 'A'.
    EXPECT_STREQ(static_cast<const char *>(C00_ProcProp(0, 0, 1, 0, 0, nullptr, 0, 'A' ^ 1, -1, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0)),
                 "A");
    // The two 2s are applied as the existing comment's inverse: 'a' * 2 + 2 = 196, minus 2 is 194,
    // halved is 'a'.
    EXPECT_STREQ(static_cast<const char *>(C00_ProcProp(0, 0, 0, 2, 2, nullptr, 0, 'a' * 2 + 2, -1, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0)),
                 "a");
    // The library buffer holds 10 characters.
    EXPECT_STREQ(static_cast<const char *>(C00_ProcProp(0, -1, 0, 0, 0, nullptr, 0, 'a', 'b', 'c', 'd', 'e',
                                                        'f', 'g', 'h', 'i', 'j', 'k')),
                 "abcdefghij");

    // The second argument caps the text at 7 characters. With the seventh argument 0, the
    // characters are appended to "xy" until the cap is reached.
    char out[8] = "xy";
    C00_ProcProp(0, 7, 0, 0, 0, out, 0, '1', '2', '3', '4', '5', '6', -1, 0, 0, 0, 0);
    EXPECT_STREQ(out, "xy12345");  // appended, cut at the maximum
    // A seventh argument of 1 clears the buffer first, so only "z" remains.
    C00_ProcProp(0, 7, 0, 0, 0, out, 1, 'z', -1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_STREQ(out, "z");

    char16_t wide[4] = {};
    // A first argument of 1 writes 16-bit units, so a character above 255 such as 0x10D survives
    // whole.
    C00_ProcProp(1, 3, 0, 0, 0, wide, 1, 0x10D, 'a', -1, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(std::u16string(wide), u"\u010Da");
}

TEST(SmallServices, NoDeviceManagerHere)
{
    // Running the system tool returns 0 here.
    EXPECT_EQ(C00_RunSystemTool(1, 0, 0), 0);
    C00_TCD();
}

}  // namespace
