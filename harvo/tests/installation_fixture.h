// A made-up installation of the suite in the test's root: programs in the
// company folder, registered and not, with settings, a record database,
// service logs, autorun entries and the installer's traces.
#pragma once

#include "report_fixture.h"

#include "report/builder.h"

#include <string>

namespace harvo::test {

class InstallationTest : public HarvoTest {
protected:
    // Installs the demo programs; see the source for what goes where.
    void installDemo();

    // Builds a report with `settings` into the root; its text (8-bit).
    std::string report(ReportSettings settings);

    // A patient index of `count` patients in `folder`, written through the
    // record database; returns its path.
    std::string writePatientIndex(const std::string &folder, int count);

    // The program folders (with '/').
    std::string demoFolder, twinFolder, toolsFolder, emptyFolder, goneFolder, databaseFolder;
};

}  // namespace harvo::test
