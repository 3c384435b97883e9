// The settings file: the place written at close and read at the next open,
// absurd places, a file that cannot be written.
#include "document_text.h"
#include "host/host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

namespace scribo::test {
namespace {

using SettingsTest = HostTest;

// Makes the parent folders, then writes the file. A failed open ends only this helper through the
// assertion, and the test goes on.
void writeFile(const QString &file, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

TEST_F(SettingsTest, PlaceWrittenAtCloseAndReadAtTheNextOpen)
{
    // An empty path would let every check below pass or fail for the wrong reason.
    ASSERT_FALSE(settingsFile().isEmpty());
    EditorHandle editor = open(0x52C);
    api.ShowEditor(editor, 30, 40, 500, 300, nullptr);
    close(editor);
    QSettings file(settingsFile(), QSettings::IniFormat);
    // The section name follows the form number given to open: 0x52C is stored under FORM052C.
    EXPECT_EQ(file.value("FORM052C/Left").toInt(), 30);
    EXPECT_EQ(file.value("FORM052C/Width").toInt(), 500);
    EXPECT_EQ(file.value("FORM052C/Height").toInt(), 300);
    EXPECT_EQ(file.value("PHRASE/WithCRLF").toInt(), 1);
    // A normal close must report no error.
    EXPECT_FALSE(recorder.params(WP_ERROR).size());

    EditorHandle again = open(0x52C);
    EXPECT_EQ(window(again)->geometry(), QRect(30, 40, 500, 300));
    // 0x590 gets a section of its own, which has no place stored yet, so its window must not take
    // the one 0x52C stored.
    EditorHandle other = open(0x590);  // its own section, not written yet
    EXPECT_NE(window(other)->geometry(), QRect(30, 40, 500, 300));
}

// What is written at close is what the next open restores: the stored
// place neither creeps by the window frame on every open and close, nor
// is a width below the window's design minimum widened.
TEST_F(SettingsTest, StoredPlaceStaysOverOpenAndClose)
{
    struct Place {
        int left, top, width, height;
    };
    // The second place has a height of 150, checking that a small size is restored as given and
    // not widened.
    for (Place given : {Place{50, 60, 500, 250}, Place{40, 40, 420, 150}}) {
        EditorHandle editor = open(0x52C);
        api.ShowEditor(editor, given.left, given.top, given.width, given.height, nullptr);
        close(editor);
        for (int round = 0; round < 3; ++round) {
            EditorHandle again = open(0x52C);
            // -1 for every value lets the editor use the stored place.
            api.ShowEditor(again, -1, -1, -1, -1, nullptr);
            EXPECT_EQ(window(again)->geometry(), QRect(given.left, given.top, given.width, given.height))
                << "round " << round;
            close(again);
            QSettings file(settingsFile(), QSettings::IniFormat);
            // Three rounds of open and close must keep both the window and the stored values
            // unchanged, so a shift by the frame would build up and show.
            EXPECT_EQ(QRect(file.value("FORM052C/Left").toInt(), file.value("FORM052C/Top").toInt(),
                            file.value("FORM052C/Width").toInt(), file.value("FORM052C/Height").toInt()),
                      QRect(given.left, given.top, given.width, given.height))
                << "round " << round;
        }
    }
}

TEST_F(SettingsTest, AbsurdPlacesStayOnTheScreen)
{
    // The values include the smallest and the largest 32-bit integers and a negative height.
    writeFile(settingsFile(), "[FORM0001]\r\nLeft=-2147483648\r\nTop=99999999\r\nWidth=2147483647\r\n"
                              "Height=-7\r\n[PHRASE]\r\nWithCRLF=0\r\n");
    EditorHandle editor = open(1);
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    QRect place = window(editor)->geometry();
    // The window must at least touch the available screen area and be no wider than it, whatever
    // the stored values.
    EXPECT_TRUE(screen.intersects(place)) << place.x() << "," << place.y();
    EXPECT_LE(place.width(), screen.width());
    close(editor);
    // The stored WithCRLF=0 must be kept at close, not reset to its default of 1.
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("PHRASE/WithCRLF").toInt(), 0);
}

TEST_F(SettingsTest, UnwritableSettingsFileReportsErrorOne)
{
    // A folder where the file should be: no writer can replace it.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    // The editor must still open although its settings can never be saved.
    EditorHandle editor = open(0x52C);
    ASSERT_TRUE(editor);
    close(editor);
    std::vector<uint32_t> codes = recorder.codes();
    ASSERT_GE(codes.size(), 2u);
    // The error must be the second to last message, coming just before WP_CLOSE, with 1 as its
    // only parameter.
    EXPECT_EQ(codes[codes.size() - 2], uint32_t(WP_ERROR));
    EXPECT_EQ(recorder.params(WP_ERROR), std::vector<int32_t>{1});
    EXPECT_EQ(codes.back(), uint32_t(WP_CLOSE));
}

TEST_F(SettingsTest, ReadOnlySettingsFolderReportsErrorOne)
{
    // The superuser ignores folder permissions, so the write would succeed and the test would
    // prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    QString folder = QFileInfo(settingsFile()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);
    EditorHandle editor = open(0x52C);
    close(editor);
    // Write access is given back before the checks, so the folder can be cleaned up even when a
    // check fails.
    chmod(folder.toLocal8Bit().constData(), 0755);
    EXPECT_EQ(recorder.params(WP_ERROR), std::vector<int32_t>{1});
    EXPECT_EQ(recorder.codes().back(), uint32_t(WP_CLOSE));
}

TEST_F(SettingsTest, FolderThatCannotBeMadeStillOpens)
{
    QString folder = QFileInfo(settingsFile()).absolutePath();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // A file at the settings folder's path keeps mkpath from making the folder.
    writeFile(folder, "a file where the folder belongs");
    EditorHandle editor = open(0x52C);
    ASSERT_TRUE(editor);
    load(editor, "text", false);
    // The editor still loads and gives back text; the missing folder is reported as error 1.
    EXPECT_EQ(rtf(editor, false), "text");
    close(editor);
    EXPECT_EQ(recorder.params(WP_ERROR), std::vector<int32_t>{1});
}

}  // namespace
}  // namespace scribo::test
