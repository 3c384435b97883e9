// The tests' start: a QApplication on the offscreen platform and the
// library started as the program starts it (not when only listing tests).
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
    QApplication application(argc, argv);
    int result = RUN_ALL_TESTS();
    if (!listing)
        LibraryStartStop(0);
    return result;
}
