// The state of the error channel (module C16), one per process, shared by
// the files of the module.
#pragma once

#include "platform/append_file.h"
#include "platform/named_mutex.h"
#include "platform/unique_fd.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c16_errors.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tavro::errors {

constexpr std::size_t kTextLimit = 300;
constexpr std::size_t kHistoryLimit = 1000;
constexpr std::size_t kButtonLimit = 32;
constexpr std::size_t kFileNameLimit = 300;
constexpr int kSeverities = 6;

struct ListOutput {
    bool exists = false;
    int32_t mask = 0;
    int32_t mode = 0;
    std::vector<std::string> lines;
};

struct DialogOutput {
    int32_t mask = 0;
    int32_t mode = 0;
    std::string button = "OK";
    bool icon = true;
    int32_t width = 350;
    int32_t height = 125;
};

// Message numbers below this one switch the posting off.
constexpr int32_t kFirstWindowMessage = 1024;

struct WindowOutput {
    TavroWindow window = 0;
    int32_t message = 0;
    int32_t mask = 60;
    int32_t mode = C16_ERR_NO_NUMBER;

    bool posts() const { return window != 0 && message >= kFirstWindowMessage; }
};

struct UnlimitedLog {
    std::string file;  // empty: off
    int32_t mask = 0;
    int32_t mode = 0;
};

struct TwoFileLog {
    std::string file1, file2;  // the log is used while both are named
    int32_t limit = 0x20000;
    int32_t mask = 255;
    int32_t mode = 1;
};

struct Colour {
    uint32_t text;
    uint32_t back;
};
using ColourSet = std::array<Colour, kSeverities>;

// The default colours of the severities 0 to 5, as Windows RGB values
// (0x00BBGGRR). Severity 1 of the first set takes the usual tooltip colours.
constexpr std::array<ColourSet, 2> kDefaultColours = {{
    {{{0x000000, 0xC0C0C0}, {0x000000, 0xE1FFFF}, {0x0000FF, 0x00FFFF},
      {0x00FFFF, 0x0000FF}, {0x00FFFF, 0x0000FF}, {0x00FFFF, 0x0000FF}}},
    {{{0x000000, 0xFFFFFF}, {0x000000, 0xFFFFFF}, {0x000000, 0xFFFFFF},
      {0x000000, 0xC0C0C0}, {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}}},
}};

// The working files of the run and the locks that let several instances of
// a program share them (see logs.h).
struct WorkingFiles {
    std::string err, log;
    std::string errorMark;       // left by an error run that ended while others wrote on
    platform::UniqueFd lock;     // held while a run starts or ends
    platform::NamedMutex alive;  // held while a run goes on
    platform::AppendFile errFile, logFile;  // open while the run adds lines
    std::chrono::steady_clock::time_point named;  // when they were last seen to have names
};

struct Channel {
    bool open = false;
    bool unlimitedSet = false;  // the set-once bits
    bool twoFileSet = false;
    int debugLevel = 0;
    bool runStarted = false;
    bool errorRun = false;
    std::string lastDay;  // the first 11 characters of the last full stamp

    ListOutput list;
    DialogOutput dialog;
    WindowOutput window;
    UnlimitedLog unlimited;
    TwoFileLog twoFile;
    WorkingFiles working;

    // The indicator texts: the window posts their addresses, so they stay put.
    char currentLine[kTextLimit + 1] = {};
    char history[kHistoryLimit + 1] = {};
    int32_t lastLevel = 0;
    int32_t maxSeverity = -1;
    std::array<ColourSet, 2> colours = kDefaultColours;

    bool infoPending = true;
    bool infoWritten = false;
};

Channel &channel();

// 0 to 5 for the levels 1 to 32, -1 for any other value.
int severityIndex(int32_t level);

// Where the channel takes the time of its stamps; tests fix it.
using Clock = TavroSystemTime (*)();
Clock clock();
void setClock(Clock clock);

// Whether (level in mask and enabled) or the message forces the output.
inline bool takes(int32_t level, int32_t mask, bool enable, uint32_t mode, uint32_t force)
{
    return ((level & mask) != 0 && enable) || (mode & force) != 0;
}

}  // namespace tavro::errors
