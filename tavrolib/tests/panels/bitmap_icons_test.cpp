// The bitmap icon store of module C00. It needs no application object, so
// this program makes none: the store must load, draw and free without one,
// as it does at library stop.
#include "support/temp_root.h"
#include "tavrolib/c00_windows.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/library.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr QRgb kKey = 0xFFFF00FF;  // the bitmaps' background: their transparent colour

class BitmapIconsTest : public ::testing::Test {
protected:
    BitmapIconsTest()
    {
        first = root.path() + "/icons/";
        second = root.path() + "/more/";
        fs::create_directories(first + "set");
        fs::create_directories(second + "set");
        canvas.fill(kPaper);
    }
    ~BitmapIconsTest() override { C00_BmpIconInit(0, nullptr, nullptr, nullptr, 1); }

    // An 8 x 8 bitmap: the key colour around a 4 x 4 square of `ink`.
    static void writeIcon(const std::string &folder, int number, QRgb ink)
    {
        QImage icon(8, 8, QImage::Format_RGB32);
        icon.fill(kKey);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                icon.setPixel(x, y, ink);
        ASSERT_TRUE(icon.save(QString::fromStdString(fileOf(folder, number)), "BMP"));
    }
    static void writeBytes(const std::string &folder, int number, const std::string &bytes)
    {
        std::ofstream(fileOf(folder, number), std::ios::binary) << bytes;
    }
    static std::string fileOf(const std::string &folder, int number)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.bmp", number);
        return folder + name;
    }

    // Draws icon `number` at 10, 10 on a fresh canvas; the colour drawn in
    // its middle, or kPaper when nothing was drawn.
    QRgb drawn(int32_t number)
    {
        canvas.fill(kPaper);
        QPainter painter(&canvas);
        TavroBool done = C00_BmpIcon(reinterpret_cast<uintptr_t>(&painter), 10, 10, number);
        painter.end();
        QRgb middle = canvas.pixel(13, 13);
        EXPECT_EQ(done, middle != kPaper ? 1 : 0) << number;
        return middle;
    }

    tavro::test::TempRoot root;
    std::string first, second;
    QImage canvas{40, 40, QImage::Format_ARGB32};
};

TEST_F(BitmapIconsTest, TheStoreDrawsTransparently)
{
    writeIcon(first + "set/", 0, 0xFFFF0000);
    writeIcon(first + "set/", 1, 0xFF00FF00);
    writeBytes(first + "set/", 2, "BM not really a bitmap");
    // 3 is missing.
    ASSERT_EQ(C00_BmpIconInit(4, first.c_str(), nullptr, "set", 0), 2);

    EXPECT_EQ(drawn(0), 0xFFFF0000u);
    // Only the square is drawn; the key colour around it is not.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(canvas.pixel(x, y), QRect(12, 12, 4, 4).contains(x, y) ? 0xFFFF0000u : kPaper)
                << x << "," << y;
    EXPECT_EQ(drawn(1), 0xFF00FF00u);
    EXPECT_EQ(drawn(2), kPaper);
    EXPECT_EQ(drawn(3), kPaper);
    EXPECT_EQ(drawn(-1), kPaper);
    EXPECT_EQ(C00_BmpIcon(0, 0, 0, 0), 0);

    // Loaded once: a second call changes nothing until the store is freed.
    writeIcon(first + "set/", 1, 0xFF0000FF);
    writeIcon(first + "set/", 3, 0xFF0000FF);
    EXPECT_EQ(C00_BmpIconInit(4, second.c_str(), nullptr, nullptr, 0), 2);
    EXPECT_EQ(drawn(1), 0xFF00FF00u);
    EXPECT_EQ(drawn(3), kPaper);

    EXPECT_EQ(C00_BmpIconInit(0, nullptr, nullptr, nullptr, 1), 0);
    EXPECT_EQ(drawn(0), kPaper);
    EXPECT_EQ(C00_BmpIconInit(4, first.c_str(), nullptr, "set", 0), 3);
    EXPECT_EQ(drawn(1), 0xFF0000FFu);
    EXPECT_EQ(drawn(3), 0xFF0000FFu);
}

TEST_F(BitmapIconsTest, HigherNumbersLoadWhenFirstDrawn)
{
    writeIcon(first + "set/", 0, 0xFFFF0000);
    for (int number : {7, 499, 500, 600})
        writeIcon(first + "set/", number, 0xFF00FF00);
    for (int number : {499, 500, 600})
        writeIcon(second + "set/", number, 0xFF0000FF);
    writeBytes(second + "set/", 501, std::string(2000, '\xFF'));
    // '\' separates folders as well.
    std::string windowsStyle = first;
    windowsStyle.replace(windowsStyle.rfind('/'), 1, "\\");
    ASSERT_EQ(C00_BmpIconInit(1, windowsStyle.c_str(), second.c_str(), "set", 0), 1);

    EXPECT_EQ(drawn(7), 0xFF00FF00u);
    EXPECT_EQ(drawn(499), 0xFF00FF00u);  // the first folder up to 499
    EXPECT_EQ(drawn(500), 0xFF0000FFu);  // the second one above
    EXPECT_EQ(drawn(600), 0xFF0000FFu);
    EXPECT_EQ(drawn(501), kPaper);
    EXPECT_EQ(drawn(8), kPaper);
    EXPECT_EQ(drawn(10000), kPaper);

    // Once loaded, a number stays until the store is freed.
    fs::remove(second + "set/0600.bmp");
    EXPECT_EQ(drawn(600), 0xFF0000FFu);

    // Without a second folder the first one serves every number.
    C00_BmpIconInit(0, nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(C00_BmpIconInit(1, first.c_str(), "", "set", 0), 1);
    EXPECT_EQ(drawn(600), 0xFF00FF00u);
}

TEST_F(BitmapIconsTest, TheStoreHoldsAtMostEightyAndDefaultsToTheApplicationFolder)
{
    const std::string app = root.path() + "/app/";
    fs::create_directories(app + "pics");
    for (int number = 0; number <= 80; ++number)
        writeIcon(app + "pics/", number, 0xFFFF0000);
    const std::string oldExe = C04_GetApplicationPathFileExe();
    C04_SetApplicationPathFile((app + "prog").c_str());

    EXPECT_EQ(C00_BmpIconInit(100, nullptr, nullptr, "pics", 0), 80);
    EXPECT_EQ(drawn(80), 0xFFFF0000u);  // on demand
    C00_BmpIconInit(0, nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(C00_BmpIconInit(-3, "", nullptr, "pics", 0), 0);
    EXPECT_EQ(drawn(5), 0xFFFF0000u);

    C04_SetApplicationPathFile(oldExe.c_str());
}

TEST_F(BitmapIconsTest, LibraryStopFreesTheStore)
{
    writeIcon(first, 0, 0xFFFF0000);
    ASSERT_EQ(C00_BmpIconInit(1, first.c_str(), nullptr, nullptr, 0), 1);
    ASSERT_EQ(drawn(0), 0xFFFF0000u);
    LibraryStartStop(0);
    EXPECT_EQ(drawn(0), kPaper);
    ASSERT_EQ(LibraryStartStop(1), 1);
    EXPECT_EQ(drawn(0), kPaper);
    EXPECT_EQ(C00_BmpIconInit(1, first.c_str(), nullptr, nullptr, 0), 1);
    EXPECT_EQ(drawn(0), 0xFFFF0000u);
}

}  // namespace
