// Module C00: the operating system's version, name and bitness.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c15_ini.h"

#include "core/files/folder_tree.h"
#include "core/start_stop.h"
#include "core/frame/result_buffer.h"
#include "core/system/version.h"
#include "core/text/out.h"
#include "platform/binary_file.h"
#include "platform/elf_kind.h"
#include "platform/file_status.h"
#include "platform/places.h"
#include "platform/system_facts.h"
#include "platform/volumes.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

using namespace tavro;

namespace {

constexpr int32_t kNtPlatform = 2;
constexpr int32_t kMaxCsd = 128;
// What ties the override file to one computer: the system volume's serial
// combined with these.
constexpr uint32_t kTieConstant = 0x5A3C96E1;
constexpr uint32_t kTieMask = 0x7FFFFFFF;

// Holds the result of the last full reading. code is always C00_SYSTEM_CODE_CURRENT. majorMinor
// packs the kernel major into the high 16 bits and the minor into the low 16, so 6.8 gives
// 0x00060008.
struct VersionCache {
    bool filled = false;
    int32_t code = 0;
    int32_t majorMinor = 0;
};
VersionCache cache;

std::string overrideFile()
{
    std::string folder = platform::specialFolder(C11_FOLDER_LOCAL_APPLICATION_DATA);
    // An empty folder gives an empty path, and versionOverride then returns 0 without touching any
    // file.
    return folder.empty() ? std::string() : folder + "wvemu/wv.ini";
}

int32_t computerTie()
{
    auto space = platform::volumeSpace(platform::specialFolder(C11_FOLDER_SYSTEM_ROOT));
    // Without volume information the serial counts as 0. The mask clears the top bit, so the tie
    // is never negative.
    return static_cast<int32_t>(((space ? space->serial : 0) ^ kTieConstant) & kTieMask);
}

// Reads or writes the computer tie "k1" and the code "k2" of section "s1"
// through one open file; false when the file cannot be opened or the tie
// cannot be read or written.
bool tieAndCode(const std::string &file, int32_t &tie, int32_t &code, bool write)
{
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, file.c_str()))
        return false;
    const uint8_t mode = write ? 1 : 0;
    // Only the tie decides the result. k2 is handled only after the tie succeeds, and its outcome
    // is ignored, so on a failed read the code keeps the caller's starting value.
    bool ok = C15_IniReadWrite(&ini, "s1", "k1", &tie, TAVRO_INI_INT, mode, nullptr) != nullptr;
    if (ok)
        C15_IniReadWrite(&ini, "s1", "k2", &code, TAVRO_INI_INT, mode, nullptr);
    C15_IniClose(&ini);
    return ok;
}

int32_t switchCode()
{
    // "/@swidx:" is tried before "/swidx:". A value that is not a number gives 0, which means no
    // switch.
    for (const char *name : {"/@swidx:", "/swidx:"})
        if (const char *value = C00_GetCmdLineParam(name, 0))
            return static_cast<int32_t>(std::strtol(value, nullptr, 10));
    return 0;
}

int32_t overrideCode()
{
    static std::once_flag once;
    static int32_t code = 0;
    // The switch is read, and possibly stored, only once per process. Later changes to the file
    // are not seen.
    std::call_once(once, [] { code = sysinfo::versionOverride(switchCode()); });
    return code;
}

}  // namespace

namespace tavro::sysinfo {

int32_t versionOverride(int32_t code)
{
    std::string file = overrideFile();
    if (file.empty())
        return 0;
    int32_t tie = computerTie();
    // A non-zero switch is saved after creating its folder. It is returned even when saving fails.
    // Negative codes are stored too, but C00_GetWindowsInfo only uses codes above 0.
    if (code != 0) {
        files::makeFolderTree(file.substr(0, file.rfind('/')));
        tieAndCode(file, tie, code, true);
        return code;
    }
    int32_t stored = -1;
    int32_t storedCode = 0;
    // stored starts at -1, which a masked tie can never equal. A file that cannot be read, or one
    // written on another computer, therefore gives 0.
    if (!platform::fileStatus(file).isFile() || !tieAndCode(file, stored, storedCode, false) || stored != tie)
        return 0;
    return storedCode;
}

}  // namespace tavro::sysinfo

namespace tavro::lifecycle {

void cacheSystemVersion()
{
    // Passing no outputs fills the cache only on the first call. It also runs the once-only
    // override.
    C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, kMaxCsd);
}

}  // namespace tavro::lifecycle

int32_t C00_GetWindowsInfo2(TavroBool codeWanted, int32_t *major, int32_t *minor, int32_t *build,
                            int32_t *platform, char *csd, int32_t max)
{
    // Any output pointer forces a fresh kernel reading. Without one, the cached values are reused
    // after the first fill.
    bool outputs = major || minor || build || platform || csd;
    if (!cache.filled || outputs) {
        platform::KernelFacts kernel = platform::kernelFacts();
        cache = {true, C00_SYSTEM_CODE_CURRENT, kernel.major << 16 | (kernel.minor & 0xFFFF)};
        if (major)
            *major = kernel.major;
        if (minor)
            *minor = kernel.minor;
        if (build)
            *build = kernel.patch;
        if (platform)
            *platform = kNtPlatform;
        if (csd)
            text::copyOut(kernel.release, csd, max < 0 || max > kMaxCsd ? kMaxCsd : max, kMaxCsd);
    }
    // Only bit 0 of codeWanted counts, so 2 returns majorMinor.
    return (codeWanted & 1) ? cache.code : cache.majorMinor;
}

int32_t C00_GetWindowsInfo(TavroBool codeWanted, int32_t *major, int32_t *minor, int32_t *build, int32_t *platform,
                           char *csd, int32_t max)
{
    int32_t result = C00_GetWindowsInfo2(codeWanted, major, minor, build, platform, csd, max);
    int32_t code = overrideCode();
    // The override replaces only the code result, and only when it is positive. majorMinor and the
    // output values come straight from the kernel.
    return (codeWanted & 1) && code > 0 ? code : result;
}

const char *C00_GetWindowsName(void)
{
    // One static buffer is shared by every caller, and each call overwrites it.
    static ResultBuffer<300> result;
    platform::KernelFacts kernel = platform::kernelFacts();
    std::string release = platform::osReleaseText();
    std::string distribution = platform::osReleaseValue(release, "PRETTY_NAME");
    if (distribution.empty())
        distribution = platform::osReleaseValue(release, "NAME");
    std::string name = (kernel.name.empty() ? std::string("Linux") : kernel.name) + " " +
                       (distribution.empty() ? std::string("unknown") : distribution);
    char line[300];
    // The text reads as name, version and patch, then the release (with its " / " left out when
    // the release is empty), then the bitness. snprintf cuts it at 299 characters.
    std::snprintf(line, sizeof line, "%s / v%d.%d b%d%s%s / %d-bit", name.c_str(), kernel.major, kernel.minor,
                  kernel.patch, kernel.release.empty() ? "" : " / ", kernel.release.c_str(), C00_GetWindowsXbits());
    return result.set(line);
}

int32_t C00_GetWindowsXbits(void)
{
    return platform::kernelFacts().bits;
}

TavroBool C00_IsWow64Process(uintptr_t process)
{
    std::string exe = process ? "/proc/" + std::to_string(process) + "/exe" : std::string("/proc/self/exe");
    // True only on a 64-bit system whose process executable is a 32-bit ELF file. A process id of
    // 0 means the calling process.
    return C00_GetWindowsXbits() == 64 && platform::elfBits(platform::BinaryFile(exe)) == 32;
}
