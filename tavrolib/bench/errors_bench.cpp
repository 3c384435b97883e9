// Lines per second that C16_ErrWatch writes to the two-file log (limit
// 1 MB, level mask 255, stamp mode 1), in a private TAVRO_ROOT:
//   "Watch": the lines go to the working files;
//   "WatchAndMerge": every 10,000th line the run is merged into the log
//                    (C16_ErrRefreshLogs), so the files turn over as in use.
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kMergeEvery = 10000;

// A private root and an open channel for one benchmark, removed afterwards.
class BenchChannel {
public:
    BenchChannel()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        setenv("TAVRO_ROOT", path_.c_str(), 1);
        C04_PS_InitPathSystem("TAVRO", "errbench", 0, nullptr);
        C16_ErrOpen2(0);
        C16_ErrModeLogFileUnlim(nullptr, 0, 0, 0);
        C16_ErrModeLog2FilesLimit("A", "A", 0x100000, 255, 1, 0);
        C16_LogProgramInfo(nullptr, nullptr, nullptr);
    }
    ~BenchChannel()
    {
        C16_ErrClose();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchChannel(const BenchChannel &) = delete;
    BenchChannel &operator=(const BenchChannel &) = delete;

private:
    std::string path_;
};

void watch(benchmark::State &state, bool merge)
{
    BenchChannel channel;
    int lines = 0;
    for (auto _ : state) {
        C16_ErrWatch(2, "a line of a program's log, about as long as most of them", 1, 0, 1, 0);
        if (merge && ++lines % kMergeEvery == 0)
            C16_ErrRefreshLogs();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Watch(benchmark::State &state) { watch(state, false); }
void BM_WatchAndMerge(benchmark::State &state) { watch(state, true); }

}  // namespace

BENCHMARK(BM_Watch);
BENCHMARK(BM_WatchAndMerge);

BENCHMARK_MAIN();
