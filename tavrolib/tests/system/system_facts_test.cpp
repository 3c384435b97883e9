// Reading the system's facts: os-release, the mount table, /proc/cpuinfo,
// /proc/meminfo and the serial ports of sysfs (on a sysfs tree made up for
// the test), and the version-code override file.
#include "core/system/version.h"
#include "platform/serial_ports.h"
#include "platform/system_facts.h"
#include "platform/volumes.h"

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace tavro::platform;

// Double-quoted values take backslash escapes, while single quotes keep inner double quotes as
// they are. Comment lines are skipped, the last duplicate key wins, and a missing key or empty
// text gives "".
TEST(SystemFacts, OsRelease)
{
    const char *text = "NAME=\"Debian GNU/Linux\"\n"
                       "VERSION_ID=\"12\"\n"
                       "PRETTY_NAME='Debian \"twelve\"'\n"
                       "ESCAPED=\"a \\\"b\\\" c\"\n"
                       "  # comment\n"
                       "ID=debian\n"
                       "ID=ubuntu\n";
    EXPECT_EQ(osReleaseValue(text, "NAME"), "Debian GNU/Linux");
    EXPECT_EQ(osReleaseValue(text, "PRETTY_NAME"), "Debian \"twelve\"");
    EXPECT_EQ(osReleaseValue(text, "ESCAPED"), "a \"b\" c");
    EXPECT_EQ(osReleaseValue(text, "ID"), "ubuntu");
    EXPECT_EQ(osReleaseValue(text, "VERSION"), "");
    EXPECT_EQ(osReleaseValue("", "NAME"), "");
}

TEST(SystemFacts, MountTable)
{
    // The result shows the parser's rules. "broken-line" has too few fields and "relative" is not
    // an absolute mount point, so both are dropped, leaving three entries. "\040" decodes to a
    // space, and "/media/cd/" loses its trailing slash.
    auto mounts = parseMountTable("/dev/sda1 / ext4 rw 0 0\n"
                                  "server:/share /mnt/my\\040share nfs4 rw 0 0\n"
                                  "broken-line\n"
                                  "tmpfs relative tmpfs rw 0 0\n"
                                  "/dev/sr0 /media/cd/ iso9660 ro 0 0");
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/my share");
    EXPECT_EQ(mounts[1].fsType, "nfs4");
    EXPECT_EQ(mounts[2].mountPoint, "/media/cd");
    // The medium is chosen from the file system type: nfs4 is remote, iso9660 optical, tmpfs
    // memory, proc virtual, and overlay falls back to fixed.
    EXPECT_EQ(mediumOf(mounts[1]), MediumKind::Remote);
    EXPECT_EQ(mediumOf(mounts[2]), MediumKind::Optical);
    EXPECT_EQ(mediumOf({"tmpfs", "/run", "tmpfs"}), MediumKind::Memory);
    EXPECT_EQ(mediumOf({"proc", "/proc", "proc"}), MediumKind::Virtual);
    EXPECT_EQ(mediumOf({"overlay", "/", "overlay"}), MediumKind::Fixed);
    // The mount that holds a missing path is that of its nearest folder.
    auto root = mountOf("/no/such/path");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->mountPoint, "/");
}

TEST(SystemFacts, CpuAndMemory)
{
    // The count is the number of processor entries, while family, model and stepping come from the
    // first block only; the second block's 7, 1 and 2 are ignored.
    ProcessorFacts cpu = parseCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
                                      "model\t\t: 158\nmodel name\t: Intel\nstepping\t: 10\n\n"
                                      "processor\t: 1\ncpu family\t: 7\nmodel\t\t: 1\nstepping\t: 2\n");
    EXPECT_EQ(cpu.count, 2);
    EXPECT_EQ(cpu.family, 6);
    EXPECT_EQ(cpu.model, 158);
    EXPECT_EQ(cpu.stepping, 10);
    // The available figure comes from MemAvailable, not MemFree. Text without the fields leaves
    // the totals at 0.
    MemoryFacts memory = parseMemInfo("MemTotal:       16314436 kB\nMemFree:  100 kB\nMemAvailable:   9876543 kB\n");
    EXPECT_EQ(memory.totalKb, 16314436u);
    EXPECT_EQ(memory.availableKb, 9876543u);
    EXPECT_EQ(parseMemInfo("garbage").totalKb, 0u);
}

// The fixture builds a throwaway sysfs tree under the temporary root, so the port and media
// scanners can be pointed at it instead of /sys.
class FakeSysfs : public ::testing::Test {
protected:
    void file(const std::string &path, const std::string &content)
    {
        folder(path.substr(0, path.rfind('/')));
        std::ofstream(sys + "/" + path) << content;
    }
    void folder(const std::string &path)
    {
        std::string full = sys + "/" + path;
        // The loop creates each prefix after the leading slash in turn. When find returns npos,
        // substr takes the whole path, so the last step creates the full folder. Failures for
        // folders that already exist are ignored.
        for (std::size_t at = full.find('/', 1);; at = full.find('/', at + 1)) {
            ::mkdir(full.substr(0, at).c_str(), 0777);
            if (at == std::string::npos)
                break;
        }
    }
    void link(const std::string &target, const std::string &path)
    {
        // The parent folder is created first, because symlink fails when the link's folder is
        // missing.
        folder(path.substr(0, path.rfind('/')));
        ASSERT_EQ(::symlink(target.c_str(), (sys + "/" + path).c_str()), 0);
    }
    // A tty of class tty whose device is `device` (relative to sysfs).
    void tty(const std::string &name, const std::string &device)
    {
        folder("devices/" + device);
        // The target climbs three levels from class/tty/NAME back to the sysfs root, as the real
        // tree's relative links do.
        link("../../../devices/" + device, "class/tty/" + name + "/device");
    }

    // root is declared before sys because members are initialised in declaration order, and sys is
    // built from root.path().
    tavro::test::TempRoot root;
    std::string sys = root.path() + "/sys";
};

TEST_F(FakeSysfs, SerialPortsAndUsbAdapters)
{
    tty("ttyUSB0", "pci0/usb1/1-2/1-2:1.0/ttyUSB0");
    file("devices/pci0/usb1/1-2/idVendor", "0403\n");
    file("devices/pci0/usb1/1-2/idProduct", "6001\n");
    file("devices/pci0/usb1/1-2/serial", "FT12AB34\n");
    folder("bus/usb-serial/drivers/ftdi_sio");
    // The link sits six levels below the sysfs root, hence the six "../" steps. The scanner
    // reports the driver as the link target's last name.
    link("../../../../../../bus/usb-serial/drivers/ftdi_sio", "devices/pci0/usb1/1-2/1-2:1.0/ttyUSB0/driver");
    tty("ttyS0", "platform/serial8250/ttyS0");
    file("class/tty/ttyS0/type", "0\n");  // no UART answers
    tty("ttyS1", "platform/serial8250/ttyS1");
    file("class/tty/ttyS1/type", "4\n");
    folder("class/tty/tty0");  // a virtual terminal: no device

    // ttyS0 reports UART type 0 and tty0 has no device link, so neither counts. The two ports left
    // come back ordered by name. The USB vendor, product and serial are read from the device two
    // levels above the tty.
    auto ports = serialPorts(sys);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].name, "ttyS1");
    EXPECT_EQ(ports[0].device, "/dev/ttyS1");
    EXPECT_EQ(ports[0].usbVendor, "");
    EXPECT_EQ(ports[1].name, "ttyUSB0");
    EXPECT_EQ(ports[1].driver, "ftdi_sio");
    EXPECT_EQ(ports[1].usbVendor, "0403");
    EXPECT_EQ(ports[1].usbProduct, "6001");
    EXPECT_EQ(ports[1].usbSerial, "FT12AB34");
    // A sysfs root that does not exist yields an empty list instead of an error.
    EXPECT_TRUE(serialPorts(root.path() + "/nothing").empty());
}

TEST_F(FakeSysfs, RemovableMedia)
{
    // sdb1 is marked a partition and sdb removable. Both are reached through class/block links,
    // which is how wholeDevice climbs from a partition to its disk.
    folder("devices/usb/block/sdb/sdb1");
    file("devices/usb/block/sdb/removable", "1\n");
    file("devices/usb/block/sdb/sdb1/partition", "1\n");
    link("../../devices/usb/block/sdb/sdb1", "class/block/sdb1");
    link("../../devices/usb/block/sdb", "class/block/sdb");
    EXPECT_EQ(wholeDevice("/dev/sdb1", sys), "/dev/sdb");
    EXPECT_EQ(wholeDevice("/dev/sdb", sys), "/dev/sdb");
    // A partition counts as removable when its whole disk is. A device that is absent from the
    // tree falls back to Fixed.
    EXPECT_EQ(mediumOf({"/dev/sdb1", "/media/stick", "vfat"}, sys), MediumKind::Removable);
    EXPECT_EQ(mediumOf({"/dev/sdc1", "/data", "ext4"}, sys), MediumKind::Fixed);
}

TEST(VersionOverride, StoredForThisComputer)
{
    tavro::test::TempRoot root;
    // A 0 argument only reads the stored value, and nothing is stored yet. A non-zero argument
    // stores that value and returns it.
    EXPECT_EQ(tavro::sysinfo::versionOverride(0), 0);
    EXPECT_EQ(tavro::sysinfo::versionOverride(2000), 2000);
    // The value is kept in a file under the temporary root's home folder; the check below shows
    // the store created it.
    std::string file = root.path() + "/home/.local/share/wvemu/wv.ini";
    EXPECT_EQ(access(file.c_str(), R_OK), 0);
    EXPECT_EQ(tavro::sysinfo::versionOverride(0), 2000);
    // A file made on another computer is not read.
    std::ofstream(file) << "[s1]\r\nk1=12345\r\nk2=1998\r\n";
    EXPECT_EQ(tavro::sysinfo::versionOverride(0), 0);
}

}  // namespace
