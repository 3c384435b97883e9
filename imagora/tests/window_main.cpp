// The test main of the window tests: a private root, an offscreen
// application, the libraries bound from the program's folder and the path
// system started for the scan viewer.
#include "window_main.h"

#include "window/language.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <string>

namespace imagora {

Api api;
tavro::test::TempRoot *root = nullptr;

char useLanguage(char letter)
{
    api.C07_SetJazyk(letter, 0);
    return loadLanguage(api);
}

}  // namespace imagora

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A run that only lists the tests starts nothing: no application, no
    // libraries, no files.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    tavro::test::TempRoot root;
    imagora::root = &root;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string missing;
    if (!imagora::bindApi(IMAGORA_FOLDER, imagora::api, missing)) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    imagora::api.C04_PS_InitPathSystem("TAVRO", "imagora_scan", 0x40000000, nullptr);
    imagora::useLanguage('E');
    return RUN_ALL_TESTS();
}
