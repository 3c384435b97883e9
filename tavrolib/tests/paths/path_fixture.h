// A path system in a private root: the program "imagora" of the company
// "TAVRO", its executable in <root>/apps/imagora/, an empty command line.
// Everything the tests change is put back afterwards.
#pragma once

#include "workplace/start_stop.h"
#include "support/temp_root.h"
#include "support/test_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"
#include "workplace/paths/folder_emulation.h"
#include "workplace/paths/path_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavro::test {

namespace fs = std::filesystem;

// A returned path as text; "<null>" for null.
inline std::string text(const char *value)
{
    return value ? value : "<null>";
}

class PathSystemTest : public ::testing::Test {
protected:
    TempRoot root;
    const std::string R = root.path();
    const std::string appFolder = R + "/apps/imagora/";

    void SetUp() override
    {
        fs::create_directories(appFolder);
        C04_SetApplicationPathFile((appFolder + "imagora").c_str());
        C00_CmdLineInit("", 0);
    }

    void TearDown() override
    {
        lifecycle::stopIniPathModifier();
        emulation::stop();
        pathsys::restore(pathsys::Settings{});
        C04_SetSharedPath("", 0);
        C04_SetUserPath("", 0);
        C04_SetApplicationPathFile("");
        C00_CmdLineInit("", 0);
    }

    void init(const char *company = "TAVRO", const char *program = "imagora", int32_t mode = 0,
              const char *folder = nullptr)
    {
        C04_PS_InitPathSystem(company, program, mode, folder);
    }

    std::string folderFile(int kind, const char *name = nullptr, const char *modifier = nullptr,
                           const char *extension = nullptr)
    {
        return text(C04_PS_GetFolderFile(kind, 1, 0, name, modifier, extension));
    }
};

}  // namespace tavro::test
