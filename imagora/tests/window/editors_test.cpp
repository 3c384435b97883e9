// The window's two editors on their own, with the editor library loaded
// from the program's folder.
#include "window/editors.h"
#include "window_main.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace imagora {
namespace {

// Each test gets its own folder under the shared root, a shown panel of 400 x 300 for the editors
// to sit in, and editors whose log lines land in `logged`.
class EditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter outlives each fixture, so the tests get the folders editors1, editors2 and
        // so on, and no test sees another's files.
        static int serial = 0;
        folder = QString::fromStdString(root->path()) + "/editors" + QString::number(++serial);
        ASSERT_TRUE(QDir().mkpath(folder));
        panel.resize(400, 300);
        panel.show();
        // The text function ignores the number and returns the fallback words as they are, so no
        // text table is needed here.
        editors.open(nullptr, &panel, 0, [](int, const char *fallback) { return QString::fromUtf8(fallback); });
        ASSERT_TRUE(editors.report());
        ASSERT_TRUE(editors.document());
    }

    QString folder;
    QWidget panel;
    QStringList logged;
    // Declared after `logged`, so the list is built before the editors can log into it.
    Editors editors{api, [this](const QString &line) { logged << line; }};
};

// A document whose folder went away while it was shown: the failed write is
// logged with the system's reason, once; it is not tried again.
TEST_F(EditorsTest, ADocumentThatCannotBeWrittenBackIsLoggedWithTheReason)
{
    QFile note(folder + "/note.rtf");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("{\\rtf1 old}");
    note.close();
    Item item;
    item.name = "note.rtf";
    const std::vector<Item> items{item};
    editors.showDocument(note.fileName(), 0, panel.size());
    QTextEdit *text = panel.findChild<QTextEdit *>();
    ASSERT_TRUE(text);
    text->setFocus();
    QTest::keyClicks(text, "added ");

    // The folder is removed and a plain file takes its path, so writing note.rtf below it fails
    // with "Not a directory" and the folder is not made again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile plain(folder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    editors.storeDocument(folder, items);
    ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith("cannot write " + folder + "/note.rtf: ")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains("Not a directory", Qt::CaseInsensitive)) << logged[0].toStdString();
    // A second store after the failure adds no line, so the count stays at one.
    editors.storeDocument(folder, items);
    EXPECT_EQ(logged.size(), 1);
}

TEST_F(EditorsTest, TheReportCountsAsChangedOnlyAgainstTheOneLoadedOrSaved)
{
    // Changed is judged against the snapshot that keepReportAsLoaded takes. reportSaved takes a
    // new one, so the edited text then counts as unchanged.
    editors.setReportRtf("{\\rtf1 Finding: healed.\\par}");
    editors.keepReportAsLoaded();
    EXPECT_FALSE(editors.reportChangedSinceLoaded());
    editors.setReportRtf("{\\rtf1 Finding: not healed.\\par}");
    EXPECT_TRUE(editors.reportChangedSinceLoaded());
    editors.reportSaved();
    EXPECT_FALSE(editors.reportChangedSinceLoaded());
    EXPECT_TRUE(QString::fromLatin1(editors.reportText()).contains("not healed"));
}

TEST_F(EditorsTest, APlainTextBecomesTheDocumentEditorsRtf)
{
    // Plain text given with false comes back as RTF that holds the words unchanged.
    const QByteArray rtf = editors.documentRtf("Pasted note", false);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Pasted note")) << rtf.toStdString();
}

}  // namespace
}  // namespace imagora
