// A program "demo" in a private root (<root>/apps/demo/demo) with a fresh
// language module, and helpers to write its source and language files.
#pragma once

#include "language/start_stop.h"
#include "language/mls_format.h"
#include "support/temp_root.h"
#include "support/test_files.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tavro::test {

namespace fs = std::filesystem;

// Source lines joined by CR LF.
inline std::string lines(const std::vector<std::string> &all)
{
    std::string text;
    for (const std::string &line : all)
        text += line + "\r\n";
    return text;
}

// The key combined with every byte of a plain source text.
inline std::string keyed(const std::string &plain, unsigned char key)
{
    return key == 0 ? plain : language::mls::scramble(plain, key);
}

class LanguageTest : public ::testing::Test {
protected:
    TempRoot root;
    const std::string R = root.path();
    const std::string app = R + "/apps/demo/";

    void SetUp() override
    {
        fs::create_directories(app);
        C04_SetApplicationPathFile((app + "demo").c_str());
        lifecycle::resetLanguageTables();
        C07_SetJazyk('E', 0);
    }

    void TearDown() override
    {
        lifecycle::freeLanguageTables();
        lifecycle::resetLanguageTables();
        C04_SetApplicationPathFile("");
    }

    // The program's source file, plain or keyed.
    std::string writeMls(const std::vector<std::string> &source, unsigned char key = 0)
    {
        return writeFile(app + "demo.mls", keyed(lines(source), key));
    }

    // Loads the program's texts in `letter`; the result of C07_TxInit.
    bool load(char letter)
    {
        C07_SetJazyk(letter, 0);
        return C07_TxInit(0, 0, nullptr);
    }

    static std::string tx(int32_t number, int32_t table = 0) { return C07_Tx2(number, 1, table); }
};

}  // namespace tavro::test
