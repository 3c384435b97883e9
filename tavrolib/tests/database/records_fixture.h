// A private root with a database folder, and a header of this process alone
// whose patient the tests set.
#pragma once

#include "support/temp_root.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace tavro::test {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        C00_ApplicationMode(1);
        ASSERT_EQ(C03_HlavickaOpen(5, 0, 0), 1);
        db = root.path() + "/db/";
        ASSERT_GT(C06_SetDbPath(0, db.c_str()), 0);
        C06_CloseWideSortTable();
        C06_SetRaditChForced(0);
    }
    void TearDown() override
    {
        C06_CloseWideSortTable();
        C06_SetDbPath(0, "");
        C00_ApplicationMode(1);
        C03_HlavickaClose();
    }

    static void setPatient(const char *surname, const char *first, const char *id, const char *second = "")
    {
        C03_StrPutHlav(surname, 128);
        C03_StrPutHlav(first, 190);
        C03_StrPutHlav(id, 232);
        // Item 233 is the field at 232 in every mode: in mode 1 the identifier itself.
        if (C00_ApplicationMode(-1) == 2)
            C03_StrPutHlav(second, 233);
    }

    TempRoot root;
    std::string db;
};

// Little-endian UTF-16 bytes of an ASCII text, padded with spaces to `units`.
inline std::string wideEntry(const std::string &text, std::size_t units)
{
    std::string padded = text;
    padded.resize(units, ' ');
    std::string bytes;
    for (char c : padded) {
        bytes.push_back(c);
        bytes.push_back(0);
    }
    return bytes;
}

#ifdef TAVRO_DBCHECK
// Runs tavrodbcheck on `folder` (after `options`, when given): its exit
// code (0 clean, 1 problems), its output into `output` when given.
inline int runCheck(const std::string &folder, std::string *output = nullptr, const std::string &options = "")
{
    const std::string command = std::string(TAVRO_DBCHECK) + " " + options + " '" + folder + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char line[512];
    while (fgets(line, sizeof line, pipe))
        if (output)
            *output += line;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace tavro::test
