// A value read from the shared zone against a plain read of the same bytes
// from a local array, side by side. A zone read is a few loads from mapped
// memory and no system call; the difference is the open and range checks.
//   ZoneGetInt / LocalInt:       a 32-bit value at a position
//   ZoneGetString / LocalString: the text at a position (its length read)
#include "tavrolib/c01_zone.h"
#include "tavrolib/library.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kSize = 8192;
constexpr int32_t kInts = 64;  // positions read in turn

// A private root with the library started and the zone open for the run.
class BenchZone {
public:
    BenchZone()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        setenv("TAVRO_ROOT", path_.c_str(), 1);
        LibraryStartStop(1);
        TavroBool shared = 1;
        void *data = nullptr;
        if (C01_OpenShRam(&data, kSize, &shared, nullptr, "QDB2HLAVICKA", 1) != 1)
            std::abort();
        for (int32_t i = 0; i < kInts; ++i)
            C01_SetInt(i, 1, i * 7);
        C01_SetString(1024, 0, "Novak Jan, 1970-01-01", 0);
        std::memcpy(local.data(), data, kSize);
    }
    ~BenchZone()
    {
        LibraryStartStop(0);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::array<unsigned char, kSize + 10> local{};

private:
    std::string path_;
};

BenchZone &zone()
{
    static BenchZone instance;
    return instance;
}

void ZoneGetInt(benchmark::State &state)
{
    zone();
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(C01_GetInt(i, 1));
        i = (i + 1) & (kInts - 1);
    }
}
BENCHMARK(ZoneGetInt);

void LocalInt(benchmark::State &state)
{
    const unsigned char *local = zone().local.data();
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(local);
        int32_t value;
        std::memcpy(&value, local + 4 * i, 4);
        benchmark::DoNotOptimize(value);
        i = (i + 1) & (kInts - 1);
    }
}
BENCHMARK(LocalInt);

void ZoneGetString(benchmark::State &state)
{
    zone();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strlen(C01_GetString(1024, 0)));
}
BENCHMARK(ZoneGetString);

void LocalString(benchmark::State &state)
{
    const unsigned char *local = zone().local.data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(local);
        benchmark::DoNotOptimize(std::strlen(reinterpret_cast<const char *>(local + 1024)));
    }
}
BENCHMARK(LocalString);

}  // namespace

BENCHMARK_MAIN();
