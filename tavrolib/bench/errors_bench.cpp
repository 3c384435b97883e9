// Lines per second that C16_ErrWatch writes to the two-file log (limit
// 1 MB, level mask 255, stamp mode 1), in a private TAVRO_ROOT, against the
// same line written with fprintf + fflush to one file:
//   "Watch": the lines go to the working files (two writes a line);
//   "WatchAndMerge": every 10,000th line the run is merged into the log
//                    (C16_ErrRefreshLogs), so the files turn over as in use;
//   "FprintfFflush": the line the channel writes, with fprintf and fflush to
//                    one file of the same root.
// After the runs the rate of "Watch" is given as a share of "FprintfFflush"
// (two files are written a line, so 0.5 is the most to expect). The machine
// is shared, so run them interleaved and repeated:
//   errors_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kMergeEvery = 10000;
constexpr const char *kText = "a line of a program's log, about as long as most of them";

// A private root, removed afterwards.
class BenchRoot {
public:
    BenchRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~BenchRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchRoot(const BenchRoot &) = delete;
    BenchRoot &operator=(const BenchRoot &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// An open channel in a private root.
class BenchChannel {
public:
    BenchChannel()
    {
        setenv("TAVRO_ROOT", root_.path().c_str(), 1);
        C04_PS_InitPathSystem("TAVRO", "errbench", 0, nullptr);
        C16_ErrOpen2(0);
        C16_ErrModeLogFileUnlim(nullptr, 0, 0, 0);
        C16_ErrModeLog2FilesLimit("A", "A", 0x100000, 255, 1, 0);
        C16_LogProgramInfo(nullptr, nullptr, nullptr);
    }
    ~BenchChannel() { C16_ErrClose(); }
    BenchChannel(const BenchChannel &) = delete;
    BenchChannel &operator=(const BenchChannel &) = delete;

private:
    BenchRoot root_;
};

void watch(benchmark::State &state, bool merge)
{
    BenchChannel channel;
    int lines = 0;
    for (auto _ : state) {
        C16_ErrWatch(2, kText, 1, 0, 1, 0);
        if (merge && ++lines % kMergeEvery == 0)
            C16_ErrRefreshLogs();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Watch(benchmark::State &state) { watch(state, false); }
void BM_WatchAndMerge(benchmark::State &state) { watch(state, true); }

void BM_FprintfFflush(benchmark::State &state)
{
    BenchRoot root;
    FILE *file = std::fopen((root.path() + "/lines.log").c_str(), "a");
    if (!file)
        std::abort();
    for (auto _ : state) {
        std::fprintf(file, "%s[%04d] %s\r\n", "14:30:05 ", 2, kText);
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations());
}

// The console report, followed by the line rate of the channel as a share
// of that of fprintf + fflush (means over the repetitions).
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            auto rate = run.counters.find("items_per_second");
            if (run.run_type != Run::RT_Iteration || run.error_occurred || rate == run.counters.end())
                continue;
            Mean &mean = rates_[run.run_name.function_name];
            mean.sum += rate->second.value;
            ++mean.count;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double channel = rate("BM_Watch");
        double fprintf = rate("BM_FprintfFflush");
        if (channel > 0 && fprintf > 0)
            std::printf("error channel line: %.0f lines/s, fprintf + fflush: %.0f lines/s, share %.2f\n", channel,
                        fprintf, channel / fprintf);
    }

private:
    struct Mean {
        double sum = 0;
        int count = 0;
    };

    double rate(const std::string &name) const
    {
        auto found = rates_.find(name);
        return found == rates_.end() || found->second.count == 0 ? 0 : found->second.sum / found->second.count;
    }

    std::map<std::string, Mean> rates_;
};

}  // namespace

BENCHMARK(BM_Watch);
BENCHMARK(BM_FprintfFflush);
BENCHMARK(BM_WatchAndMerge);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
