// The start of the tests of programs with the compiled-in library and Qt:
// the library started as the program starts it (not when only listing
// tests) and an application on the offscreen platform.
#include "tavrolib/library.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = GTEST_FLAG_GET(list_tests);
    if (!listing && !LibraryStartStop(1))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int result = RUN_ALL_TESTS();
    if (!listing)
        LibraryStartStop(0);
    return result;
}
