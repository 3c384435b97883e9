// One QApplication for the whole test program: offscreen, with Qt's runtime
// folder in a private root. Including this header registers it.
#pragma once

#include "support/temp_root.h"
#include "windows/test_window.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tavro::test {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        root_ = new TempRoot;
        runtime_ = new QtRuntimeFolder(root_->path());
        static int argc = 1;
        static char name[] = "tavro_qt_test";
        static char *argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        delete runtime_;
        delete root_;
    }

private:
    TempRoot *root_ = nullptr;
    QtRuntimeFolder *runtime_ = nullptr;
    QApplication *app_ = nullptr;
};

inline ::testing::Environment *const qtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace tavro::test
