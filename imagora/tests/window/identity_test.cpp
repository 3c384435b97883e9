// The program's kind from its file name, its release file and the pictures
// of its tool bar buttons.
#include "linked_ini.h"
#include "support/temp_root.h"
#include "window/about.h"
#include "window/button_pictures.h"
#include "window/program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>

namespace imagora {
namespace {

// An ASSERT inside this void helper leaves only the helper on failure. The file is closed when
// `file` goes out of scope.
void writeText(const QString &path, const char *text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The release file "<name>@.ver" counts only when its v entry matches the version asked for.
// Otherwise the date is 2010/10/18 and the text is empty, and the version is always the one asked
// for.
TEST(Settings, TheReleaseFileCountsOnlyForItsVersion)
{
    tavro::test::TempRoot root;
    const QString folder = QString::fromStdString(root.path());
    const struct {
        const char *what;
        const char *file;  // null: none
        const char *date, *text;
    } cases[] = {
        {"no file", nullptr, "2010/10/18", ""},
        {"this version", "[Info]\r\nv=1.0\r\nd=2026/12/01\r\nr=Release 3, final\r\n", "2026/12/01", "Release 3, final"},
        {"another version", "[Info]\r\nv=0.9\r\nd=2020/01/01\r\nr=Old\r\n", "2010/10/18", ""},
    };
    for (const auto &c : cases) {
        // Removed before each case, so a file from the case before never leaks into the next.
        QFile::remove(folder + "/imagora_usg@.ver");
        if (c.file)
            writeText(folder + "/imagora_usg@.ver", c.file);
        const Release release = readRelease(test::linkedIni, folder, "imagora_usg", "1.0");
        EXPECT_EQ(release.version, "1.0") << c.what;
        EXPECT_EQ(release.date, c.date) << c.what;
        EXPECT_EQ(release.text, c.text) << c.what;
    }
}

TEST(ButtonPictures, TwoStatesUnderTheirKeyStrips)
{
    // A red bitmap of 20 x 10 with one black and one silver pixel in its bottom row.
    QImage bitmap(20, 10, QImage::Format_RGB32);
    bitmap.fill(QColor(255, 0, 0));
    bitmap.setPixel(0, 9, 0xFF000000);
    bitmap.setPixel(1, 9, 0xFFC0C0C0);
    // The result is twice as wide (40) and taller by a key strip above. The left half keeps the
    // bitmap under a teal strip. The right half turns red to white and black or silver to grey,
    // under a grey strip.
    const QImage picture = twoStatePicture(bitmap, "F12");
    ASSERT_EQ(picture.width(), 40);
    const int strip = picture.height() - 10;
    ASSERT_GT(strip, 8);
    EXPECT_EQ(picture.pixel(0, 0), 0xFF008080u);       // teal strip, left
    EXPECT_EQ(picture.pixel(39, 0), 0xFF808080u);      // grey strip, right
    EXPECT_EQ(picture.pixel(5, strip), 0xFFFF0000u);   // the bitmap
    EXPECT_EQ(picture.pixel(25, strip), 0xFFFFFFFFu);  // red turns white
    EXPECT_EQ(picture.pixel(20, strip + 9), 0xFF808080u);  // black turns grey
    EXPECT_EQ(picture.pixel(21, strip + 9), 0xFF808080u);  // silver turns grey
    const QIcon icon = buttonIcon(picture);
    // The disabled state shows the second half: at (5, strip) it reads white, the red turned
    // white.
    EXPECT_EQ(icon.pixmap(QSize(20, picture.height()), QIcon::Disabled).toImage().pixel(5, strip), 0xFFFFFFFFu);
}

TEST(Program, KindFromTheFileName)
{
    const struct {
        const char *name, *kind;
    } cases[] = {{"imagora_radi", "radi"}, {"imagora_usg", "usg"}, {"imagora_scan", "scan"},
                 {"imagora", ""},          {"imagora_sonograf", "sono"}, {"imagora_x.bin", "x"},
                 {"a_b_c", "b_c"}};
    // The kind is the part after the first underscore without its extension. No underscore gives
    // no kind, and "sonograf" gives "sono".
    for (const auto &c : cases)
        EXPECT_EQ(kindFromName(c.name), c.kind) << c.name;
    // The name is lower-cased before it is wrapped.
    EXPECT_EQ(instanceName("Imagora_RADI"), "TAVRO_imagora_radi_IS_RUNNING");
    EXPECT_EQ(programIdentity("/opt/TAVRO/imagora/imagora_usg").name, "imagora_usg");
}

}  // namespace
}  // namespace imagora
