// Reading and writing one value of an INI file of 10,000 keys and of a
// registry store of 10,000 values. Runs in a private TAVRO_ROOT.
//   "Read": the file is unchanged since the last read (the parsed content
//           is used again);
//   "ReadChanged": another program changed the file since (it is parsed);
//   "Write": a write under the file's lock, the file replaced whole and
//           flushed to disk.
#include "core/registry/store.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kSections = 100;
constexpr int kPerSection = 100;
constexpr const char *kBenchKey = "SOFTWARE\\TAVRO\\Bench\\K50";

// A private root for the whole run, removed at the end.
class BenchRoot {
public:
    BenchRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        setenv("TAVRO_ROOT", path_.c_str(), 1);
    }
    ~BenchRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

BenchRoot &root()
{
    static BenchRoot instance;
    return instance;
}

std::string iniFile()
{
    std::string file = root().path() + "/bench.ini";
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        for (int s = 0; s < kSections; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < kPerSection; ++k)
                out << "Key" << k << "=value of key " << k << " in section " << s << "\r\n";
        }
    }
    return file;
}

void fillRegistry()
{
    static bool filled = false;
    if (filled)
        return;
    std::string file = root().path() + "/fill.reg";
    std::ofstream out(file, std::ios::binary);
    out << "REGEDIT4\r\n";
    for (int s = 0; s < kSections; ++s) {
        out << "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TAVRO\\Bench\\K" << s << "]\r\n";
        for (int v = 0; v < kPerSection; ++v)
            out << "\"Value" << v << "\"=\"text of value " << v << " in key " << s << "\"\r\n";
    }
    out.close();
    if (!tavro::registry::importRegFile(file).imported)
        std::abort();
    filled = true;
}

// Marks `file` as changed by another program without changing its content.
void touch(const std::string &file)
{
    utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
}

std::string registryFile()
{
    return root().path() + "/var/lib/tavro/registry/machine.reg";
}

void iniRead(benchmark::State &state, bool changed)
{
    std::string file = iniFile();
    TavroIni ini = nullptr;
    C15_IniOpen(&ini, file.c_str());
    char value[64];
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            touch(file);
            state.ResumeTiming();
        }
        C15_IniReadWrite(&ini, "Section50", "Key50", value, TAVRO_INI_TEXT + 63, 0, nullptr);
        benchmark::DoNotOptimize(value);
    }
    C15_IniClose(&ini);
}

void BM_IniRead(benchmark::State &state) { iniRead(state, false); }
void BM_IniReadChanged(benchmark::State &state) { iniRead(state, true); }

void BM_IniWrite(benchmark::State &state)
{
    TavroIni ini = nullptr;
    C15_IniOpen(&ini, iniFile().c_str());
    int32_t n = 0;
    for (auto _ : state) {
        ++n;
        if (!C15_IniReadWrite(&ini, "Section50", "Counter", &n, TAVRO_INI_INT, 1, nullptr))
            state.SkipWithError("write failed");
    }
    C15_IniClose(&ini);
}

void registryRead(benchmark::State &state, bool changed)
{
    fillRegistry();
    char value[64];
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            touch(registryFile());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, kBenchKey, "Value50", value, 64));
    }
}

void BM_RegistryRead(benchmark::State &state) { registryRead(state, false); }
void BM_RegistryReadChanged(benchmark::State &state) { registryRead(state, true); }

void BM_RegistryWrite(benchmark::State &state)
{
    fillRegistry();
    uint32_t n = 0;
    for (auto _ : state)
        if (!C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, kBenchKey, "Counter", ++n))
            state.SkipWithError("write failed");
}

}  // namespace

BENCHMARK(BM_IniRead);
BENCHMARK(BM_IniReadChanged);
BENCHMARK(BM_IniWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryRead);
BENCHMARK(BM_RegistryReadChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryWrite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
