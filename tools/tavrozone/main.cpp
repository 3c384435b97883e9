// tavrozone: shows the shared memory zone of the workplace (this user's
// session, or the one under TAVRO_ROOT) as the programs on it see it: the
// header fields, the 16 registration slots with the windows behind them,
// and the start of the data area (the current patient's header).
//
//   tavrozone [NAME]       NAME defaults to QDB2HLAVICKA
//
// The zone is mapped read-only and only while a program has it open: the
// tool never creates a zone and changes nothing in one. Exit code 0 when a
// zone was shown, 1 when none is open, 2 when it is not a zone.
#include "command_line.h"
#include "tool/zone.h"
#include "tool/windows.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace tavro::zone;
using tavro::platform::SharedMemory;
namespace cli = tavro::command_line;

const cli::Program kProgram{
    "tavrozone",
    "Usage: tavrozone [NAME]\n"
    "Shows the workplace's shared memory zone NAME (default QDB2HLAVICKA) as the\n"
    "programs see it; never creates a zone and changes nothing in one.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 a zone was shown, 1 none is open, 2 not a zone or a usage error.\n"};

std::string text(const unsigned char *zone, std::size_t offset, std::size_t length)
{
    const char *p = reinterpret_cast<const char *>(zone + offset);
    return std::string(p, strnlen(p, length));
}

// "handle (pid N, class "C", title "T")", or "(gone)" for a window that no
// longer exists.
std::string describeWindow(uint32_t handle)
{
    if (handle == 0)
        return "-";
    auto w = tavro::platform::findWindow(handle);
    if (!w)
        return std::to_string(handle) + " (gone)";
    return std::to_string(handle) + " (pid " + std::to_string(w->process) + ", class \"" + w->className
        + "\", title \"" + w->title + "\")";
}

void hexLines(const unsigned char *bytes, std::size_t size)
{
    for (std::size_t row = 0; row < size; row += 16) {
        std::printf("  %04zx ", row);
        std::string plain;
        for (std::size_t i = row; i < row + 16 && i < size; ++i) {
            std::printf(" %02x", bytes[i]);
            plain += std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
        }
        std::printf("  %s\n", plain.c_str());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    if (argc > 2)
        return cli::usageError(kProgram, "one zone name at most");
    if (argc == 2 && (cli::isOption(argv[1]) || !*argv[1] || std::strchr(argv[1], '/')))
        return cli::usageError(kProgram, std::string(cli::isOption(argv[1]) ? "unknown option " : "not a zone name: ") + argv[1]);
    std::string name = argc > 1 ? argv[1] : "QDB2HLAVICKA";
    SharedMemory memory = SharedMemory::attachExisting(name, true);
    if (!memory.valid()) {
        std::printf("zone %s: not open (no program maps it)\n", name.c_str());
        return 1;
    }
    const unsigned char *z = memory.data();
    uint32_t dataSize = memory.size() >= kOverhead ? load32(z + at::kDataSize) : 0;
    std::printf("zone %s\n  segment   /dev/shm%s (%zu bytes)\n  lock file %s\n", name.c_str(),
                SharedMemory::segmentName(name).c_str(), memory.size(), SharedMemory::lockPath(name).c_str());
    if (dataSize == 0 || dataSize > memory.size() - kOverhead) {
        std::printf("  not a zone: its header claims %u data bytes\n", dataSize);
        return 2;
    }
    std::printf("  data size %u, creator AppId %u, message number 0x%04x\n", dataSize, z[at::kCreatorAppId],
                load32(z + at::kMsgIdent));
    std::printf("  private lock %u, read-only lock %u (AppId, 0 none)\n", z[at::kPrivateOwner],
                z[at::kReadOnlyOwner]);
    std::printf("  creator's window %s\n", describeWindow(load32(z + at::kOpeningWindow)).c_str());
    std::printf("  slot  changed by  window\n");
    for (int slot = 0; slot < kSlots; ++slot)
        std::printf("  %4d  %10u  %s\n", slot, z[at::kChangeFlags + slot],
                    describeWindow(load32(z + at::kRunningWindows + 4 * slot)).c_str());
    std::printf("  last message code %u, text \"%s\"\n", z[at::kAppWMchar],
                text(z, at::kAppWMString, kAppWMStringLength).c_str());
    std::printf("  workplace \"%s\", user \"%s\"\n", text(z, at::kWorkplaceName, kNameLength).c_str(),
                text(z, at::kUserName, kNameLength).c_str());
    if (z[at::kNationalJazyk] == 0)
        std::printf("  national settings: none published\n");
    else
        std::printf("  national settings: language '%c' (code %u), %s clock, ch %s, date format %u, birth "
                    "numbers mode %u\n",
                    z[at::kNationalJazyk], load16(z + at::kNationalJazykCode),
                    (z[at::kNationalFlags] & kClock24) ? "24-hour" : "12-hour",
                    (z[at::kNationalFlags] & kChOneLetter) ? "one letter" : "two letters",
                    z[at::kNationalDateFormat], z[at::kNationalRcIdMode]);
    std::printf("  animal filter %d, Flags1 0x%08x\n", static_cast<int32_t>(load32(z + at::kVetAnimFilter)),
                load32(z + at::kFlags1));
    std::printf("  database path 0 \"%s\"\n  database path 1 \"%s\"\n",
                text(z, at::kDbPath0, kDbPathLength).c_str(), text(z, at::kDbPath1, kDbPathLength).c_str());
    std::printf("  data area, first %u bytes:\n", dataSize < 128 ? dataSize : 128);
    hexLines(z + kHeaderSize, dataSize < 128 ? dataSize : 128);
    return 0;
}
