// The start of the tests of programs with the compiled-in library and Qt:
// the library started as the program starts it (not when only listing
// tests) and an application on the offscreen platform.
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
    if (!LibraryStartStop(1))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int result = RUN_ALL_TESTS();
    LibraryStartStop(0);
    return result;
}
