// The tests' start: the library started as the program starts it (not when
// only listing tests), without a window.
#include "tavrolib/library.h"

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
    int result = RUN_ALL_TESTS();
    LibraryStartStop(0);
    return result;
}
