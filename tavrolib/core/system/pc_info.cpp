// Module C00: facts about the computer and its comparison with minimum
// requirements.
#include "tavrolib/c00_system.h"

#include "core/text/ansi.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "platform/system_facts.h"
#include "platform/volumes.h"
#include "platform/lasting.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

using namespace tavro;

namespace {

// Selector numbers for C00_GetPcInfo and C00_GetPcInfoStr.
enum Kind : int32_t {
    kGather = -1,
    kVolumeSerial = 0,
    kVolumeLabel = 1,
    kFileSystemName = 2,
    kProcessors = 10,
    kArchitecture = 11,
    kProcessorType = 12,
    kLevel = 13,
    kRevision = 14,
    kSpeed = 50,
    kSpeedAgain = 51,
    kScreenWidth = 60,
    kScreenHeight = 61,
    kScreenDepth = 62,
    kMemory = 70,
    kFreeMemory = 71,
};

// The -1 fields mark values not gathered yet; the kGather call fills them in.
struct Gathered {
    int32_t volumeSerial = -1;
    int32_t processors = -1;
    int32_t architecture = -1;
    int32_t processorType = -1;
    int32_t level = -1;
    int32_t revision = -1;
    std::string label;
    std::string fileSystem;
};
tavro::platform::Lasting<Gathered> gathered;
// 0 means the speed has not been measured yet.
int32_t speedIndex = 0;

// The processor architecture and type numbers of Windows for this machine.
std::pair<int32_t, int32_t> architectureOf(std::string_view machine)
{
    if (machine == "x86_64")
        return {9, 8664};
    if (machine == "aarch64")
        return {12, 0};
    if (machine.starts_with("arm"))
        return {5, 0};
    // "i686" and "i586" give type 586; "i386" and "i486" give their own numbers.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        return {0, machine[1] == '3' ? 386 : machine[1] == '4' ? 486 : 586};
    return {-1, 0};
}

void gather(const char *root)
{
    std::string_view text = text::view(root);
    // An empty or too-long root falls back to "/".
    std::string path = text.empty() || text.size() >= paths::kMaxPath ? std::string("/") : paths::localPath(text);
    auto mount = platform::mountOf(path);
    auto space = platform::volumeSpace(path);
    gathered->volumeSerial = space ? static_cast<int32_t>(space->serial) : 0;
    gathered->label = mount ? platform::volumeLabel(mount->device) : std::string();
    gathered->fileSystem = mount ? mount->fsType : std::string();
    platform::ProcessorFacts cpu = platform::processorFacts();
    auto [architecture, type] = architectureOf(platform::kernelFacts().machine);
    gathered->processors = cpu.count;
    gathered->architecture = architecture;
    gathered->processorType = type;
    gathered->level = cpu.family;
    // The model goes into the high byte above the stepping: model 0x9E with stepping 10 gives
    // 0x9E0A.
    gathered->revision = (cpu.model << 8) + cpu.stepping;
}

// 475000 / (5 * the milliseconds a fixed run of halvings takes).
int32_t measureSpeed()
{
    constexpr int kRuns = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
        volatile double value = 1e300;
        while (value > 1e-300)
            value = value / 2;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // For example, 95 ms gives 475000 / 475 = 1000; a run under 1 ms counts as 1 ms and gives
    // 95000.
    return static_cast<int32_t>(475000 / (5 * std::max<int64_t>(1, elapsed.count())));
}

int32_t clamped(uint64_t value)
{
    // Values above INT32_MAX are capped at INT32_MAX rather than wrapping.
    return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX));
}

// Fills a minimum with the measured value; false when it falls short.
bool meets(int32_t *minimum, int32_t measured, bool unknownPasses = false)
{
    if (!minimum)
        return true;
    // A null minimum passes without a check; otherwise the measured value replaces the minimum
    // whether or not it passes, and with unknownPasses a measured 0 passes.
    bool ok = measured >= *minimum || (unknownPasses && measured == 0);
    *minimum = measured;
    return ok;
}

}  // namespace

int32_t C00_GetPcInfo(int32_t kind, const char *root)
{
    switch (kind) {
    case kGather:
        gather(root);
        // Gathering also measures the speed, but only if it has not been measured before.
        C00_GetPcInfo(kSpeed, root);
        return 1;
    case kVolumeSerial:
        return gathered->volumeSerial;
    case kProcessors:
        return gathered->processors;
    case kArchitecture:
        return gathered->architecture;
    case kProcessorType:
        return gathered->processorType;
    case kLevel:
        return gathered->level;
    case kRevision:
        return gathered->revision;
    case kSpeed:
        // The first measurement is kept and returned on later kSpeed calls.
        if (speedIndex == 0)
            speedIndex = measureSpeed();
        return speedIndex;
    case kSpeedAgain:
        // Measures again and keeps the new value for kSpeed.
        return speedIndex = measureSpeed();
    case kMemory:
        return clamped(platform::memoryFacts().totalKb);
    case kFreeMemory:
        return clamped(platform::memoryFacts().availableKb);
    default:
        // The screen (kinds 60 to 62) is not known to the library core.
        return 0;
    }
}

const char *C00_GetPcInfoStr(int32_t kind, const char *root)
{
    static ResultBuffer<260> result;
    // The label and file system come from the last kGather call and are empty before one.
    if (kind == kVolumeLabel)
        return result.set(gathered->label);
    if (kind == kFileSystemName)
        return result.set(gathered->fileSystem);
    // Every other kind becomes its number as decimal text; the label and file system kinds give
    // "0" in C00_GetPcInfo.
    return result.set(std::to_string(C00_GetPcInfo(kind, root)));
}

int32_t C00_ComparePcPower(int32_t *speed, int32_t *memory, int32_t *freeMemory, int32_t *diskKb, const char *drive,
                           int32_t *width, int32_t *height, int32_t *depth)
{
    std::string_view text = text::view(drive);
    auto space = platform::volumeSpace(text.empty() ? std::string("/") : paths::localPath(text));
    // Speed and memory are measured only when their pointer is given; the screen kinds always read
    // 0, which passes.
    bool met[] = {
        meets(speed, speed ? C00_GetPcInfo(kSpeed, nullptr) : 0),
        meets(memory, memory ? C00_GetPcInfo(kMemory, nullptr) : 0),
        meets(freeMemory, freeMemory ? C00_GetPcInfo(kFreeMemory, nullptr) : 0),
        meets(diskKb, clamped(space ? space->available / 1024 : 0)),
        meets(width, C00_GetPcInfo(kScreenWidth, nullptr), true),
        meets(height, C00_GetPcInfo(kScreenHeight, nullptr), true),
        meets(depth, C00_GetPcInfo(kScreenDepth, nullptr), true),
    };
    // Every check that fails clears its bit (0 for speed up to 6 for depth) and sets the sign bit.
    // All passing gives 0x7FFFFFFF; a memory failure alone gives 0xFFFFFFFD, which is -3.
    int32_t result = 0x7FFFFFFF;
    for (int bit = 0; bit < 7; ++bit)
        if (!met[bit])
            result = static_cast<int32_t>((static_cast<uint32_t>(result) & ~(1u << bit)) | 0x80000000u);
    return result;
}

int32_t C00_PixelsToMilimeters100(int32_t pixels, int32_t dpi)
{
    // There are 2540 hundredths of a millimetre in an inch, so 96 pixels at 96 dpi give 2540; a
    // dpi of 0 counts as 1.
    return static_cast<int32_t>(static_cast<int64_t>(pixels) * 2540 / (dpi == 0 ? 1 : dpi));
}

int32_t C00_MilimetersToPixels100(int32_t hundredths, int32_t dpi)
{
    // This is the inverse of the conversion above: 2540 at 96 dpi gives 96 pixels.
    return static_cast<int32_t>(static_cast<int64_t>(hundredths) * (dpi == 0 ? 1 : dpi) / 2540);
}
