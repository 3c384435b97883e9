// The report's file names: cleaned for a file name, cut to their length,
// the work files in the temporary folder.
#include "output/file_names.h"

#include "tavrolib/c11_shell.h"

#include <gtest/gtest.h>

namespace harvo::test {
namespace {

TEST(HarvoFileNamesTest, ReportNamesAreCleanedForFiles)
{
    const ReportNames names = makeReportNames(true, "Dr. Novak  Clinic / A:B", 20240305, "jan");
    EXPECT_EQ(names.report, "Harvo-2024-03-05_Dr_Novak_Clinic_AB_(jan)");
    EXPECT_EQ(names.save, names.report + ".html");
    const std::string temporary = C11_GetSpecialFolders(C11_FOLDER_TEMPORARY);
    EXPECT_EQ(names.work, temporary + names.report + "_$$$.html");
    EXPECT_EQ(names.second, temporary + names.report + "_$$2.html");
    EXPECT_EQ(makeReportNames(false, "  ", 20240305, "").work, temporary + "Harvo-2024-03-05_$$$.log");
    EXPECT_EQ(makeReportNames(false, std::string(300, 'x') + "\n", 20240305, "").report.size(), 100u);
}

}  // namespace
}  // namespace harvo::test
