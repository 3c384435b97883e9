// One QApplication (offscreen) for a test program, with Qt's runtime folder
// in a private root. Including this header registers it; a program may
// register more set-up after it.
#pragma once

#include "support/scoped_env.h"
#include "support/temp_root.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace scribo::test {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        root_ = new tavro::test::TempRoot;
        std::string runtime = root_->path() + "/xdg-runtime";
        ::mkdir(runtime.c_str(), 0700);
        env_ = new tavro::test::ScopedEnv;
        env_->set("XDG_RUNTIME_DIR", runtime);
        static int argc = 1;
        static char name[] = "scribo_test";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    // Another environment may have ended the application already.
    void TearDown() override
    {
        delete QCoreApplication::instance();
        delete env_;
        delete root_;
    }

private:
    tavro::test::TempRoot *root_ = nullptr;
    tavro::test::ScopedEnv *env_ = nullptr;
};

inline ::testing::Environment *const application = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace scribo::test
