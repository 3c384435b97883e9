// The tests' start: a QApplication on the offscreen platform and the
// library started as the program starts it (not when only listing tests),
// as the program grantor.
#include "tavrolib/c04_paths.h"
#include "tavrolib/library.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool listing = GTEST_FLAG_GET(list_tests);
    if (!listing && !LibraryStartStop(1))
        return 1;
    // The forms find grantor's text table and help beside the program, as it does.
    if (!listing)
        C04_SetApplicationPathFile(GRANTOR_PROGRAM);
    QApplication application(argc, argv);
    int result = RUN_ALL_TESTS();
    if (!listing)
        LibraryStartStop(0);
    return result;
}
