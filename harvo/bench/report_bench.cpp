// The processing time of a whole report, per section: a demo product with
// a database of 10,000 patients is installed in a temporary root, the report
// is built twice (the first run warms the caches), and the processor time
// between the report's progress steps is printed.
//
//   build/harvo/harvo_bench
#include "report/builder.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c17_registry.h"
#include "tavrolib/library.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// With kEntryBytes, the index written below is 16384 + 10000 × 140 = 1,416,384 bytes.
constexpr int kPatients = 10000;
constexpr int kEntryBytes = 140;

// Parent folders are created first. The stream is binary, so the "\r\n" in the contents are
// written unchanged.
void writeFile(const std::string &path, const std::string &content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A patient index of kPatients entries (their content does not matter for
// the count).
void writePatientIndex(const std::string &folder)
{
    // Zero-filled: a 16384-byte header followed by kPatients entries of kEntryBytes each. Only the
    // header bytes set below are non-zero.
    std::string index(16384 + static_cast<std::size_t>(kPatients) * kEntryBytes, '\0');
    index.replace(0, 7, "QDBif01");
    index[11] = 0x40;  // header size 16384, little-endian
    index[20] = 1;
    index[24] = static_cast<char>(kEntryBytes);
    writeFile(folder + "_f01p.fbd", index);
}

void installDemo(const std::string &root)
{
    const std::string folder = std::string(C11_GetSpecialFolders(2)) + "TAVRO/demo/";
    writeFile(folder + "demo.mls", "texts");
    // The running benchmark itself is copied in as the product's program file.
    std::filesystem::copy_file("/proc/self/exe", folder + "demo");
    writeFile(folder + "demo@.ver", "[Info]\r\nv=2.1\r\nd=2024/03/05\r\nr=7\r\n");
    std::filesystem::create_directories(folder + "20240305_0930");
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\demo", "exepath", folder.c_str());
    // The path system is started after the registry entry is written and before the two
    // folder-file lookups below, which depend on it.
    C04_PS_InitPathSystem("TAVRO", "demo", 0, nullptr);
    // The settings file points the database path at root/db/, which is where writePatientIndex
    // puts the index.
    writeFile(C04_PS_GetFolderFile(9, 1, 0, nullptr, nullptr, nullptr),
              "[GENERAL]\r\nDb00Path=" + root + "/db/\r\nUName=Demo\r\n");
    std::string log = "-\r\n";
    // The log is one "-" line followed by 20,000 identical lines.
    for (int i = 0; i < 20000; ++i)
        log += "10:00:00 [0150] kartex.exe /hname:Novak value=1\r\n";
    writeFile(std::string(C04_PS_GetFolderFile(4, 0, 0, nullptr, nullptr, nullptr)) + "demo.fa1", log);
    writePatientIndex(root + "/db/");
}

// A progress value, with the processor clock at the moment the report announced it.
struct Step {
    int progress;
    std::clock_t at;
};

// What the report writes between step `i` and the next one.
const char *sectionAfter(const std::vector<Step> &steps, std::size_t i)
{
    // Known progress values name their section directly. Any other value is identified by its
    // neighbours.
    switch (steps[i].progress) {
    case 0:
        return "header, contact, computer";
    case 10:
        return "disk drives";
    case 15:
        return "serial ports";
    case 20:
        return "parallel ports";
    case 25:
        return "printers";
    case 30:
        return "application list";
    case 96:
        return "autorun registry, windows";
    case 97:
        return "page end, UTF-16";
    default:
        break;
    }
    // Example: for steps 30, 31, 60, 96, step 31 follows 30 and gives "invalid folders". Step 60
    // precedes 96 and gives "control files, autorun files".
    if (steps[i - 1].progress == 30)
        return "invalid folders";
    return steps[i + 1].progress == 96 ? "control files, autorun files" : "full application section";
}

double runReport(const std::string &file, bool print)
{
    std::vector<Step> steps;
    harvo::ReportSettings settings;
    // Each progress call records the clock, so a section's time is the difference between two
    // consecutive steps.
    settings.progress = [&](int progress) { steps.push_back({progress, std::clock()}); };
    const std::clock_t start = std::clock();
    harvo::buildReport(settings, file, "bench");
    // std::clock counts processor time, not elapsed time. Ticks become milliseconds; for example,
    // 2500 ticks at 1,000,000 per second are 2.5 ms.
    const double total = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    // Nothing is printed on the warming run. Time before the first step and after the last one
    // appears only in the total.
    for (std::size_t i = 0; print && i + 1 < steps.size(); ++i)
        std::printf("%3d%% .. %3d%%  %9.3f ms  %s\n", steps[i].progress, steps[i + 1].progress,
                    1000.0 * static_cast<double>(steps[i + 1].at - steps[i].at) / CLOCKS_PER_SEC,
                    sectionAfter(steps, i));
    return total;
}

}  // namespace

int main()
{
    std::string root = (std::filesystem::temp_directory_path() / "harvo-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so afterwards root names the created
    // folder.
    if (!mkdtemp(root.data()))
        return 1;
    // Set before the library starts, so the whole run works below the temporary root.
    setenv("TAVRO_ROOT", root.c_str(), 1);
    if (!LibraryStartStop(1))
        return 1;
    installDemo(root);
    // Both runs write the same report file. Only the second run's section times and total are
    // printed.
    runReport(root + "/report.html", false);
    const double total = runReport(root + "/report.html", true);
    std::printf("whole report: %.3f ms of processor time (%d patients)\n", total, kPatients);
    LibraryStartStop(0);
    std::filesystem::remove_all(root);
    return 0;
}
