// The error channel of the program "errtest" (company "TAVRO") in a private
// root, with a clock the test sets. Tests open the channel with open() and
// read the log files and working files as lines.
#pragma once

#include "core/errors/state.h"
#include "support/temp_root.h"
#include "support/test_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"
#include "workplace/paths/path_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavro::test {

namespace fs = std::filesystem;

// The CR LF lines of a text; a line without its CR LF at the end is kept
// with a "<no CR LF>" mark.
inline std::vector<std::string> crlfLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

inline bool contains(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ChannelTest : public ::testing::Test {
protected:
    TempRoot root;
    const std::string R = root.path();
    const std::string logFolder = R + "/var/lib/TAVRO/errtest/";
    const std::string unlimitedLog = logFolder + "errtest@g.log";
    const std::string file1 = logFolder + "errtest@g.fa1";
    const std::string file2 = logFolder + "errtest@g.fa2";
    const std::string workingFolder = R + "/home/.config/TAVRO/errtest/";
    const std::string workingErr = workingFolder + "errtestlog.$err";
    const std::string workingLog = workingFolder + "errtestlog.$log";

    // The moment the channel reads; 2024-03-05 14:30:05 unless a test moves it.
    static inline TavroSystemTime now{};
    static TavroSystemTime fixedClock() { return now; }
    static void setNow(int date, int time)
    {
        now = TavroSystemTime{static_cast<uint16_t>(date / 10000), static_cast<uint16_t>(date / 100 % 100), 0,
                              static_cast<uint16_t>(date % 100), static_cast<uint16_t>(time / 10000),
                              static_cast<uint16_t>(time / 100 % 100), static_cast<uint16_t>(time % 100), 0};
    }

    void SetUp() override
    {
        setNow(20240305, 143005);
        errors::setClock(fixedClock);
        C00_CmdLineInit("", 0);
        C04_PS_InitPathSystem("TAVRO", "errtest", 0, nullptr);
    }

    void TearDown() override
    {
        C16_ErrClose();
        errors::setClock(nullptr);
        C00_CmdLineInit("", 0);
        pathsys::restore(pathsys::Settings{});
    }

    // Opens the channel with both logs taking `logMask` (stamp mode 1) and
    // writes the program information, so that the lines a test sends follow it.
    void open(bool withList = true, int32_t logMask = 255, int32_t limit = 0x20000)
    {
        C16_ErrOpen2(withList);
        C16_ErrModeList(255, 0);
        C16_ErrModeLogFileUnlim("A", logMask, 1, 0);
        C16_ErrModeLog2FilesLimit("A", "A", limit, logMask, 1, 0);
        C16_LogProgramInfo(nullptr, nullptr, nullptr);
    }

    static std::vector<std::string> listLines()
    {
        char text[8192];
        C16_ErrCopyListString(text, sizeof text - 1);
        std::vector<std::string> lines;
        std::string rest = text;
        while (!rest.empty()) {
            std::size_t end = rest.find("\r\n");
            lines.push_back(rest.substr(0, end));
            rest = end == std::string::npos ? "" : rest.substr(end + 2);
        }
        return lines;
    }

    static std::vector<std::string> logLines(const std::string &file) { return crlfLines(readFile(file)); }
};

}  // namespace tavro::test
