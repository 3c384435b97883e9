// A fixture that leaves the date format and the clock as the library starts.
#pragma once

#include "tavrolib/c00_time.h"

#include <gtest/gtest.h>

namespace tavro::test {

class DisplaySettings : public ::testing::Test {
protected:
    void TearDown() override
    {
        C00_SetDateFormat(0);
        C00_SetCas24hod(1);
    }
};

}  // namespace tavro::test
