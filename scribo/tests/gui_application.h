// One QApplication (offscreen) for a test program. Including this header
// registers it; a program may register more set-up after it.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

namespace scribo::test {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "scribo_test";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    // Another environment may have ended the application already.
    void TearDown() override { delete QCoreApplication::instance(); }
};

inline ::testing::Environment *const application = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace scribo::test
