// The GDT item list of an editor: checking and unchecking items in the
// text of the editor whose button opened it, "Zrušit vše", OK writing the
// item file, and item files that are damaged or absurd.
#include "host/host.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace scribo::test {
namespace {

class GdtTest : public HostTest {
protected:
    void writeItems(const QByteArray &content)
    {
        QString file = settingsFile("EdGdt");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    QStringList lines(EditorHandle editor)
    {
        QStringList all;
        api.GetStringsFromEditor(editor, &all, 0);
        return all;
    }

    QDialog *openList(EditorHandle editor)
    {
        part<QToolButton>(editor, "GDTButton")->click();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "FormGdt" && widget->isVisible())
                return static_cast<QDialog *>(widget);
        return nullptr;
    }

    void clickCode(QDialog *list, int row)
    {
        auto *grid = list->findChild<QTableWidget *>("GdtGrid");
        QRect cell = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(GdtTest, ListChangesTheTextOfItsEditorAndOkWritesTheFile)
{
    writeItems("[ITEMS]\r\nCount=3\r\n[ITEM1]\r\nGDT=8000\r\nName=Satz\r\n"
               "[ITEM2]\r\nGDT=\r\nName=\r\n[ITEM3]\r\nGDT=3101\r\nName=Jm\xe9no\r\nCheck=0\r\n");
    EditorHandle report = open(0x52C);
    api.ShowEditor(report, -1, -1, -1, -1, nullptr);
    load(report, "Report\r\nJm\xe9no: Nov\xe1k", false);
    EditorHandle other = open(0x590);  // opened last: the list still works on the report
    load(other, "Other", false);

    QDialog *list = openList(report);
    ASSERT_TRUE(list);
    auto *grid = list->findChild<QTableWidget *>("GdtGrid");
    EXPECT_EQ(grid->rowCount(), 4);  // three items and the empty last row
    EXPECT_EQ(grid->item(1, 0)->text(), "");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), " Description");  // the tests' English

    clickCode(list, 0);
    EXPECT_EQ(lines(report), (QStringList{"Report", QString::fromUtf8("Jm\u00e9no: Nov\u00e1k"), " Satz:"}));
    clickCode(list, 2);  // the name is in a line already: no line added
    EXPECT_EQ(lines(report).size(), 3);
    EXPECT_EQ(lines(other), QStringList{"Other"});
    EXPECT_EQ(QByteArray(api.ExportGDT(report)), "\r\n <[8000]Satz[8000]>:");

    clickCode(list, 0);  // unchecked: its line goes
    EXPECT_EQ(lines(report).size(), 2);
    clickCode(list, 0);
    list->findChild<QPushButton *>("CancelAll")->click();
    EXPECT_EQ(lines(report), (QStringList{"Report", QString::fromUtf8("Jm\u00e9no: Nov\u00e1k")}));
    EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Unchecked);

    clickCode(list, 2);
    list->findChild<QPushButton *>("Ok")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings file(settingsFile("EdGdt"), QSettings::IniFormat);
    EXPECT_EQ(file.value("ITEMS/Count").toInt(), 2);
    EXPECT_EQ(file.value("ITEM1/GDT").toString(), "8000");
    EXPECT_EQ(file.value("ITEM1/Check").toInt(), 0);
    EXPECT_EQ(file.value("ITEM2/GDT").toString(), "3101");
    EXPECT_EQ(file.value("ITEM2/Check").toInt(), 1);

    // The rows are kept for the next opening.
    list = openList(report);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->findChild<QTableWidget *>("GdtGrid")->item(2, 0)->checkState(), Qt::Checked);
    list->close();
}

struct ItemFile {
    const char *name;
    QByteArray content;
    int32_t loaded;
    QString lastLine;  // the last line without markers, after loading
};

class BadItemFiles : public GdtTest, public ::testing::WithParamInterface<ItemFile> {};

TEST_P(BadItemFiles, GiveAClearResult)
{
    writeItems(GetParam().content);
    EditorHandle editor = open();
    load(editor, "Report", false);
    EXPECT_EQ(api.LoadProtectedItems(editor), GetParam().loaded);
    EXPECT_EQ(lines(editor).last(), GetParam().lastLine);
    QByteArray exported = api.ExportGDT(editor);
    load(editor, rtf(editor));  // saved and loaded again
    EXPECT_EQ(QByteArray(api.ExportGDT(editor)), exported);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadItemFiles,
    ::testing::Values(
        ItemFile{"CountOfAMillion", "[ITEMS]\r\nCount=1000000\r\n[ITEM1]\r\nGDT=1\r\nName=a\r\nCheck=1\r\n", 1, " a:"},
        ItemFile{"NegativeCount", "[ITEMS]\r\nCount=-5\r\n[ITEM1]\r\nGDT=1\r\nName=a\r\nCheck=1\r\n", 0, "Report"},
        ItemFile{"EmptyCode", "[ITEMS]\r\nCount=1\r\n[ITEM1]\r\nGDT=\r\nName=a\r\nCheck=1\r\n", 0, "Report"},
        ItemFile{"MarkersInTheCode", "[ITEMS]\r\nCount=1\r\n[ITEM1]\r\nGDT=<[x]>\r\nName=n\r\nCheck=1\r\n", 1,
                 " >]n]>:"},  // the markers' text rule takes the first "]" and "]>" it finds
        ItemFile{"BracesAndBackslashes", "[ITEMS]\r\nCount=1\r\n[ITEM1]\r\nGDT={\\x}\r\nName=b\\c\r\nCheck=1\r\n", 1,
                 " b\\c:"},
        ItemFile{"DuplicateNames",
                 "[ITEMS]\r\nCount=2\r\n[ITEM1]\r\nGDT=1\r\nName=a\r\nCheck=1\r\n[ITEM2]\r\nGDT=2\r\nName=a\r\nCheck=1\r\n", 2,
                 " a:"},
        ItemFile{"NotAnIniFile", QByteArray("\x00\xff\x01garbage", 10), 0, "Report"}),
    [](const ::testing::TestParamInfo<ItemFile> &info) { return info.param.name; });

}  // namespace
}  // namespace scribo::test
