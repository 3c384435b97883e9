// The editor speaks one language: with Czech and with English chosen, every
// text a person reads in the editor window, its context menu (spelling
// items included), its dialogs and its message boxes is one of that
// language's (none of the other language's table, none of its common
// words, no placeholder of a missing text); numbers are written the
// language's way. Screenshots of the editor in both languages.
#include "host/host.h"
#include "window_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace scribo::test {
namespace {

namespace wt = tavro::window_texts;

struct LanguageCase {
    char letter;
    const char *name;            // of the screenshots
    const char *misspelt;        // a report with one misspelt word
    int misspeltAt;              // a position inside it
    const char *thousandLines;   // status panel 0 at line 1234
};

void PrintTo(const LanguageCase &c, std::ostream *out)
{
    *out << c.name;
}

const LanguageCase kCases[] = {
    {'C', "czech", "N\\'e1lez: pacjent bez pot\\'ed\\'9e\\'ed.", 9, "1\u00a0234"},
    {'E', "english", "Finding: the pateint is well.", 15, "1,234"},
};

class WindowLanguage : public HostTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override
    {
        table_ = wt::readTable(QStringLiteral(SCRIBO_TEXTS_SOURCE));
        ASSERT_FALSE(table_.czech.empty());
        setLanguage(GetParam().letter);
    }
    void TearDown() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() != QLatin1String("EditForm"))
                widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString own(int number) const
    {
        const auto &texts = GetParam().letter == 'C' ? table_.czech : table_.english;
        auto found = texts.find(number);
        return found == texts.end() ? QString() : found->second;
    }

    // The texts of `window` that a person of the chosen language would not
    // read: the other language's, and the placeholders of missing texts.
    QStringList wrongTexts(const QWidget *window, const QStringList &more = {}, const QStringList &allowed = {})
    {
        QStringList shown = wt::visibleTexts(window) + more;
        QStringList wrong = wt::foreignTexts(shown, GetParam().letter, {table_}, allowed);
        for (const QString &text : shown)
            if (text.startsWith(QLatin1String("#id")))
                wrong << text;
        return wrong;
    }

    static QWidget *visibleWindow(const char *name)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return widget;
        return nullptr;
    }

    // The report editor with every control, the status bar and the margin
    // ruler shown, and GDT items to list.
    EditorHandle fullEditor()
    {
        QDir().mkpath(QFileInfo(settingsFile("EdGdt")).absolutePath());
        QFile items(settingsFile("EdGdt"));
        EXPECT_TRUE(items.open(QIODevice::WriteOnly));
        items.write("[ITEMS]\r\nCount=1\r\n[ITEM1]\r\nGDT=8410\r\nName=Test\r\nCheck=0\r\n");
        items.close();
        EditorHandle editor = open(0x52C, nullptr, "Imagora");
        api.SetEditor(editor, 4, 4, 0, 77);
        int32_t flags[SCRIBO_CONTROLS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        api.SetControls(editor, 1, 36, flags, nullptr);
        api.SetStatusBar(editor, 1);
        api.ShowEditor(editor, 20, 20, 716, 420, nullptr);
        return editor;
    }

    wt::Table table_;
};

TEST_P(WindowLanguage, EveryTextOfTheEditorIsInTheChosenLanguage)
{
    const LanguageCase &c = GetParam();
    EditorHandle editor = fullEditor();
    auto *text = part<QTextEdit>(editor, "RichEditor");
    load(editor, QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fcharset238 Courier New;}}\\f0 ") +
                     c.misspelt + "\\par}");
    QTest::keyClicks(text, "x");  // modified: status panel 1 shows its text

    // The editor's own texts, not a host's: the insert mode's is the table's.
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel2")->text(), own(2));
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel1")->text(), own(3));
    QStringList colours;
    auto *colourBox = part<QComboBox>(editor, "ColorBox");
    for (int i = 0; i < colourBox->count(); ++i)
        colours << colourBox->itemData(i, Qt::ToolTipRole).toString();
    EXPECT_EQ(colours.first(), own(21));
    EXPECT_EQ(wrongTexts(window(editor), colours), QStringList());
    ASSERT_TRUE(QDir().mkpath(SCRIBO_SHOTS));
    window(editor)->grab().save(QDir(SCRIBO_SHOTS).filePath(QStringLiteral("editor-%1.png").arg(c.name)));

    // The context menu over the misspelt word, with the spelling items; the
    // dictionary's suggestions are words of the report, not window texts.
    QTextCursor at(text->document());
    at.setPosition(c.misspeltAt);
    emit text->customContextMenuRequested(text->cursorRect(at).center());
    auto *menu = part<QMenu>(editor, "ContextMenu");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QStringList menuTexts, suggestions;
    for (QAction *action : menu->actions()) {
        menuTexts << action->text().section(QLatin1Char('\t'), 0, 0);
        if (action->font().bold())
            suggestions << action->text();
    }
    if (QFile::exists(QStringLiteral("/usr/share/hunspell/cs_CZ.aff")) &&
        QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.aff"))) {
        EXPECT_TRUE(menuTexts.contains(own(61))) << menuTexts.join(", ").toStdString();  // Ignore
        EXPECT_TRUE(menuTexts.contains(own(64))) << menuTexts.join(", ").toStdString();  // the language menu
    }
    EXPECT_TRUE(menuTexts.contains(own(9))) << menuTexts.join(", ").toStdString();  // Copy
    EXPECT_EQ(wrongTexts(menu, {}, suggestions), QStringList());
    {
        QImage shot = window(editor)->grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(window(editor)->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        painter.end();
        shot.save(QDir(SCRIBO_SHOTS).filePath(QStringLiteral("editor-menu-%1.png").arg(c.name)));
    }
    menu->close();

    // The dialogs and message boxes.
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    QWidget *find = visibleWindow("FindDialog");
    ASSERT_TRUE(find);
    EXPECT_EQ(wrongTexts(find), QStringList());
    find->findChild<QLineEdit *>("SearchText")->setText(QStringLiteral("qqq"));
    QTest::keyClick(text, Qt::Key_Return);
    QWidget *notFound = visibleWindow("NotFound");
    ASSERT_TRUE(notFound);
    EXPECT_EQ(wrongTexts(notFound), QStringList());
    notFound->close();
    find->close();

    QTest::keyClick(text, Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(visibleWindow("ReplaceDialog"));
    EXPECT_EQ(wrongTexts(visibleWindow("ReplaceDialog")), QStringList());
    visibleWindow("ReplaceDialog")->close();

    part<QToolButton>(editor, "GDTButton")->click();
    ASSERT_TRUE(visibleWindow("FormGdt"));
    // The item's code and name are the user's.
    EXPECT_EQ(wrongTexts(visibleWindow("FormGdt"), {}, {QStringLiteral("8410"), QStringLiteral("Test")}),
              QStringList());
    visibleWindow("FormGdt")->close();

    QApplication::clipboard()->clear();
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(visibleWindow("OnlyText"));
    EXPECT_EQ(wrongTexts(visibleWindow("OnlyText")), QStringList());
    visibleWindow("OnlyText")->close();

    part<QToolButton>(editor, "SpeedButtonNotepad")->click();
    QWidget *phrases = visibleWindow("PhraseEditor");
    ASSERT_TRUE(phrases);
    EXPECT_EQ(wrongTexts(phrases), QStringList());
    phrases->close();
    recorder.all();
}

TEST_P(WindowLanguage, NumbersAreWrittenTheLanguagesWay)
{
    EditorHandle editor = fullEditor();
    QByteArray lines;
    for (int i = 0; i < 1234; ++i)
        lines += "line\r\n";
    lines.chop(2);
    load(editor, lines, false);  // the caret goes to the end: line 1234
    const QString position = part<QLabel>(editor, "StatusPanel0")->text();
    EXPECT_TRUE(position.contains(QString::fromUtf8(GetParam().thousandLines) + QLatin1Char(':')))
        << position.toStdString();

    api.SetEditor(editor, 4, 4, 1500, 2);
    load(editor, lines + "\r\n" + lines, false);
    QWidget *warning = visibleWindow("LimitWarning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->findChild<QLabel *>("qt_msgbox_label")->text().contains(
        QString::fromUtf8(GetParam().letter == 'C' ? "1\u00a0500" : "1,500")))
        << warning->findChild<QLabel *>("qt_msgbox_label")->text().toStdString();
    EXPECT_EQ(wrongTexts(warning), QStringList());
    warning->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguage, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every text of the table is there in both languages.
TEST(EditorTextTable, EveryNumberHasCzechAndEnglish)
{
    const wt::Table table = wt::readTable(QStringLiteral(SCRIBO_TEXTS_SOURCE));
    ASSERT_FALSE(table.czech.empty());
    for (const auto &[number, text] : table.czech)
        EXPECT_TRUE(table.english.count(number)) << "no English text " << number;
    for (const auto &[number, text] : table.english)
        EXPECT_TRUE(table.czech.count(number)) << "no Czech text " << number;
}

}  // namespace
}  // namespace scribo::test
