// Binding lib_tavrolib.so: with a copy that lacks a function the editor
// library opens no editor and names the function on stderr. This program
// loads such a copy instead of the real one.
#include "gui_application.h"

#include "scribo.h"

#include <QObject>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace scribo::test {
namespace {

TEST(Binding, MissingFunctionRefusesTheEditorAndNamesIt)
{
    void *stub = dlopen(STUB_TAVROLIB_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(stub) << dlerror();
    void *library = dlopen(SCRIBO_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto open = reinterpret_cast<decltype(&::OpenEditor)>(dlsym(library, "OpenEditor"));
    ASSERT_TRUE(open);

    QObject target;
    testing::internal::CaptureStderr();
    EditorHandle editor = open(nullptr, nullptr, &target, 0x52C, "");
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(editor, nullptr);
    EXPECT_NE(error.find("C07_TxInit"), std::string::npos) << error;
    EXPECT_EQ(error.find("C16_ErrWatch"), std::string::npos) << error;
    dlclose(library);
    dlclose(stub);
}

}  // namespace
}  // namespace scribo::test
