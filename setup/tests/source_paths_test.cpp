// Every install command that reads from the installation source takes a
// relative source there, never in the process's current folder, and refuses
// one that climbs out of the installation source.
#include "install_fixture.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace tavro::setup::test {
namespace {

using tavro::test::writeFile;

// Runs the test in `folder` as the current folder, back where it was after.
class CurrentFolder {
public:
    // The current folder is saved in old_ before it is changed, so the destructor can return to
    // it; fs::current_path throws if `folder` does not exist.
    explicit CurrentFolder(const std::string &folder) : old_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(old_); }
    // Copying is refused so that only one object restores the saved folder.
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    fs::path old_;
};

class SourcePathTest : public InstallTest {
protected:
    SourcePathTest()
    {
        // The same tree is written twice: into the installation source under plain names and into
        // cwd with a "decoy-" prefix, so any installed "decoy-" file can only have been read from
        // the current folder.
        for (const std::string &base : {source(""), path("cwd/")}) {
            bool decoy = base == path("cwd/");
            std::string prefix = decoy ? "decoy-" : "";
            writeFile(base + "docs/" + prefix + "guide.txt", "guide");
            writeFile(base + "docs/sub/" + prefix + "more.txt", "more");
            writeFile(base + "bin/" + prefix + "prog", "program");
            writeFile(base + "shared/" + prefix + "lib.dat", "shared");
            // top.txt sits only at the top of each tree, so it is installed only by a command that
            // copies a whole base or its parent rather than one of its folders.
            writeFile(base + prefix + "top.txt", "top");
        }
        // One plug-in under two names: p00.dll for sPlugIn and the sequencer's "p" prefix, _29.dll
        // for s29PlugInOpen; call 1000 answers 42, which the cases expect.
        fs::create_directories(source("plugins"));
        fs::copy_file(SETUP_TEST_PLUGIN, source("plugins/p00.dll"));
        fs::copy_file(SETUP_TEST_PLUGIN, source("plugins/_29.dll"));
        // Same names in the current folder, but no plug-ins: read there, they would fail.
        writeFile(path("cwd/plugins/p00.dll"), "no shared object");
        writeFile(path("cwd/plugins/_29.dll"), "no shared object");
        // secret.txt lies outside the installation source; the refused lines reach this folder
        // through "..".
        writeFile(path("outside/secret.txt"), "secret");
        fs::create_directories(app());
    }

    // Every file installed anywhere in the root that came from the current
    // folder or from outside the installation source.
    std::vector<std::string> strays() const
    {
        std::vector<std::string> found;
        // Only opt and home receive installs; the source and cwd trees hold the marker names
        // themselves and are left out.
        for (const char *installed : {"opt", "home"})
            if (fs::exists(path(installed)))
                for (const auto &entry : fs::recursive_directory_iterator(path(installed))) {
                    std::string name = entry.path().filename().string();
                    if (name.starts_with("decoy-") || name == "secret.txt" || name == "top.txt")
                        found.push_back(entry.path().string());
                }
        return found;
    }
};

TEST_F(SourcePathTest, RelativeSourcesAreReadInTheInstallationSource)
{
    struct Case {
        const char *line;
        std::string installed;  // a file the command installs, or empty
        int32_t result;         // Int_00 when installed is empty
    };
    // "docs" and "docs/" install differently (sub/more.txt against guide.txt); "docs/../bin" is
    // accepted because it never climbs above the source.
    const Case cases[] = {
        {"XCopy(Int_00,\"docs\",Str_ExePath,10)", app("sub/more.txt"), 0},
        {"XCopy(Int_00,\"docs/\",Str_ExePath,10)", app("guide.txt"), 0},
        {"sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)", app("prog"), 0},
        {"sInstallFiles[nw](Int_00,\"docs/../bin\",\"*\",Str_ExePath)", app("prog"), 0},
        {"sSuperInstall(Int_00,\"\",\"docs\",\"\",\"\",\"\",\"\",\"\",90)", app("sub/more.txt"), 0},
        {"sSuperInstall(Int_00,\"\",\"docs\",\"\",\"\",\"shared\",\"\",\"\",90)", path("opt/TAVRO/_shared/lib.dat"),
         0},
        {"sPlugIn(Int_00,\"plugins\",\"p00.dll\")", "", 42},
        {"sPlugIn(Int_00,\"\",\"plugins/p00.dll\")", "", 42},
        {"sPlugInSequencer(Int_00,\"plugins\",\"p\")", "", 42},
        {"s29PlugInOpen(Int_00,\"plugins/\")", "", 1},
    };
    // With the decoys as the current folder, a source read relative to the process would install
    // "decoy-" files or load a text file as a plug-in.
    CurrentFolder inDecoys(path("cwd"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Removing opt clears the previous case's installs, which also removes app(), so it is
        // created again.
        fs::remove_all(path("opt"));
        fs::create_directories(app());
        // s29PlugInClose ends every run, closing what s29PlugInOpen may have opened before the
        // next case.
        run(std::string(c.line) + "\r\ns29PlugInClose()");
        if (c.installed.empty())
            EXPECT_EQ(i("Int_00"), c.result);
        else
            EXPECT_TRUE(fs::exists(c.installed));
        EXPECT_EQ(strays(), std::vector<std::string>{});
        EXPECT_EQ(installLog(), "");
    }
}

TEST_F(SourcePathTest, SourcesThatLeaveTheInstallationSourceAreRefused)
{
    // "../source/plugins/.." ends at the source itself yet is refused: a climb above the source
    // anywhere in the path is enough.
    const char *lines[] = {
        "XCopy(Int_00,\"../outside\",Str_ExePath,10)",
        "XCopy(Int_00,\"..\",Str_ExePath,10)",
        "sInstallFiles(Int_00,\"bin/../../outside\",\"*\",Str_ExePath)",
        "sInstallFiles(Int_00,\"..\\\\outside\",\"*\",Str_ExePath)",
        "sSuperInstall(Int_00,\"\",\"../outside\",\"\",\"\",\"../outside\",\"\",\"../outside\",90)",
        "sPlugIn(Int_00,\"..\",\"source/plugins/p00.dll\")",
        "sPlugInSequencer(Int_00,\"../source/plugins/..\",\"p\")",
        "s29PlugInOpen(Int_00,\"../source/plugins/\")",
    };
    CurrentFolder inDecoys(path("cwd"));
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        fs::remove_all(path("opt"));
        fs::create_directories(app());
        // Int_00 starts at -7, so reading 0 shows the command wrote its failure rather than
        // leaving the value alone.
        run(std::string("SetInt(Int_00,-7)\r\n") + line);
        EXPECT_EQ(i("Int_00"), 0);
        EXPECT_EQ(strays(), std::vector<std::string>{});
        EXPECT_NE(installLog().find("leaves the installation source " + source("")), std::string::npos)
            << installLog();
    }
}

TEST_F(SourcePathTest, AnInstallationSourceThatIsNoAbsoluteFolderIsNotRead)
{
    CurrentFolder inDecoys(path("cwd"));
    // An empty Str_InstallFromPath is no absolute folder; both commands must fail rather than fall
    // back on the current folder.
    run("SetString(Str_InstallFromPath,\"\")\r\nXCopy(Int_00,\"docs\",Str_ExePath,10)\r\n"
        "sInstallFiles(Int_01,\"bin\",\"*\",Str_ExePath)");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(i("Int_01"), 0);
    EXPECT_EQ(strays(), std::vector<std::string>{});
    EXPECT_NE(installLog().find("The installation source \"\" is no absolute folder; docs is not read"),
              std::string::npos)
        << installLog();
}

}  // namespace
}  // namespace tavro::setup::test
