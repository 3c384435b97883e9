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
    // A run that only lists the tests starts nothing: no application, no
    // libraries, no files.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!LibraryStartStop(1))
        return 1;
    // The forms find grantor's text table and help beside the program, as it does.
    C04_SetApplicationPathFile(GRANTOR_PROGRAM);
    QApplication application(argc, argv);
    int result = RUN_ALL_TESTS();
    LibraryStartStop(0);
    return result;
}
