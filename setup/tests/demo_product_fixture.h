// A private TAVRO_ROOT with the demo product's installation source copied
// into source/, and programs run in it as child processes: what the tests
// of setup as a program (its window, its uninstall relaunch) start from.
#pragma once

#include "support/child_process.h"
#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavro::setup::test {

class DemoProductTest : public ::testing::Test {
protected:
    DemoProductTest() { std::filesystem::copy(SETUP_DEMO_SOURCE, source(), std::filesystem::copy_options::recursive); }

    std::string path(const std::string &relative) const { return root.path() + "/" + relative; }
    std::string source(const std::string &relative = "") const { return path("source/" + relative); }
    std::string app(const std::string &relative = "") const { return path("opt/TAVRO/demotools/" + relative); }
    // setup's own log (the current one of its two alternating logs).
    std::string log() const { return tavro::test::readFile(path("var/lib/TAVRO/setup/setup@g.fa1")); }

    // The program's exit code, its output read to the end.
    int run(const std::string &program, const std::vector<std::string> &args)
    {
        tavro::test::ChildProcess child(program, args);
        while (!child.readLine().empty()) {
        }
        return child.wait();
    }

    tavro::test::TempRoot root;
};

}  // namespace tavro::setup::test
