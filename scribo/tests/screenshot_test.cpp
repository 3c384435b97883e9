// Screenshots of the editor window and its parts, written into the build
// folder for a person to look at: the editor as the viewer sets it up, a
// docked editor, the open phrase list, the phrase editor, the GDT list, the
// find dialog and the warnings.
#include "host/host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace scribo::test {
namespace {

// Each test opens editors through the HostTest helpers and saves images into the SCRIBO_SHOTS
// folder, which SetUp makes sure exists.
class Screenshots : public HostTest {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(SCRIBO_SHOTS)); }

    // Writes bytes to a file and makes its parent folders first; if the file cannot be opened, the
    // assertion ends this helper and the test goes on without the file.
    void write(const QString &file, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // Saves into SCRIBO_SHOTS under the given name; a failed save fails the test with the path but
    // does not stop it.
    void save(const QImage &image, const char *name)
    {
        QString file = QDir(SCRIBO_SHOTS).filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    // grab() renders the widget itself, so the widget does not have to be on top of the screen.
    void save(QWidget *widget, const char *name) { save(widget->grab().toImage(), name); }

    // Looks up a visible top-level window by its object name; it gives null when none is visible,
    // so callers assert on it before use.
    QWidget *topLevel(const char *name)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return widget;
        return nullptr;
    }

    // The report editor as the viewer sets it up, with phrases and items.
    EditorHandle viewerEditor()
    {
        // The phrase file and the GDT list are written before open() is called, so the editor has
        // phrases and items to show in the screenshots.
        write(settingsFile("EdPhr", "dxt"),
              "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Courier New;}}\\f0 "
              "Sinusov\\'fd rytmus, frekvence 72/min.\\par {\\b Bez patologick\\'fdch zm\\'ecn.}\\par "
              "Kontrola za [t]m\\'ecs\\'edc.\\par}");
        write(settingsFile("EdGdt"), "[ITEMS]\r\nCount=2\r\n[ITEM1]\r\nGDT=8410\r\nName=Test\r\nCheck=1\r\n"
                                     "[ITEM2]\r\nGDT=6220\r\nName=N\xe1lez\r\nCheck=0\r\n");
        // The editor is opened with no parent widget, under the name "Report".
        EditorHandle report = open(0x52C, nullptr, "Report");
        api.SetEditor(report, 4, 4, 10, 77);
        int32_t flags[SCRIBO_CONTROLS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        ScriboControlRect rects[SCRIBO_CONTROLS];
        // Every control rectangle starts at -1 on all four values, and only the rectangles at
        // indexes 3 and 5 get real positions.
        for (ScriboControlRect &rect : rects)
            api.PropRect(&rect, -1, -1, -1, -1);
        api.PropRect(&rects[3], 100, 4, 39, 22);
        api.PropRect(&rects[5], 151, 4, 300, 22);
        api.SetControls(report, 1, 36, flags, rects);
        api.SetStatusBar(report, 1);
        api.SetEditorFontName(report, "Courier New");
        api.SetEditorCharSet(report, 238);
        api.SetEditorFontSize(report, 11);
        api.ShowEditor(report, 20, 20, 716, 260, nullptr);
        // A colour table and bold text give the screenshot some formatting, and the document's
        // code page carries the Czech letters.
        load(report, "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Courier New;}}{\\colortbl;\\red192\\green0\\blue0;}"
                     "\\f0 EKG: {\\b sinusov\\'fd rytmus}, {\\cf1 bez \\'fatlaku}.\\par Z\\'e1v\\'ecr: norm\\'e1ln\\'ed.\\par}");
        api.LoadProtectedItems(report);
        return report;
    }
};

TEST_F(Screenshots, EditorAndItsParts)
{
    EditorHandle report = viewerEditor();
    save(window(report), "editor.png");

    // The phrase list open, drawn over the window where it opens.
    auto *phrases = part<QComboBox>(report, "PhraseComboBox");
    // The open popup is a window of its own, so grabbing the editor window alone would not show
    // it.
    phrases->showPopup();
    QWidget *list = phrases->view()->window();
    QImage composed = window(report)->grab().toImage();
    {
        QPainter painter(&composed);
        // The popup's origin is mapped from global coordinates into the window, so the list is
        // drawn where it opened. The painter's scope ends before saving, so the image is no longer
        // being painted on.
        painter.drawPixmap(window(report)->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))), list->grab());
    }
    save(composed, "phrase-list.png");
    phrases->hidePopup();

    // Ctrl+F in the text area opens the find dialog; it is found by its object name.
    QTest::keyClick(part<QTextEdit>(report, "RichEditor"), Qt::Key_F, Qt::ControlModifier);
    QWidget *find = topLevel("FindDialog");
    ASSERT_TRUE(find);
    find->findChild<QLineEdit *>("SearchText")->setText("rytmus");
    save(find, "find-dialog.png");
    find->findChild<QLineEdit *>("SearchText")->setText("missing");
    // With a search text that is not in the document, Return brings up the NotFound window, which
    // is saved and closed.
    QTest::keyClick(part<QTextEdit>(report, "RichEditor"), Qt::Key_Return);
    ASSERT_TRUE(topLevel("NotFound"));
    save(topLevel("NotFound"), "not-found.png");
    topLevel("NotFound")->close();
    find->close();

    part<QToolButton>(report, "GDTButton")->click();
    ASSERT_TRUE(topLevel("FormGdt"));
    save(topLevel("FormGdt"), "gdt-list.png");
    topLevel("FormGdt")->close();

    part<QToolButton>(report, "SpeedButtonNotepad")->click();
    ASSERT_TRUE(topLevel("PhraseEditor"));
    topLevel("PhraseEditor")->resize(700, 300);
    save(topLevel("PhraseEditor"), "phrase-editor.png");
    topLevel("PhraseEditor")->close();
    recorder.all();
    // Events posted while the windows above were closing are delivered now, before the editor is
    // set up again.
    QCoreApplication::sendPostedEvents();

    // Loading three lines with these settings raises LimitWarning, which the next lines require
    // and save.
    api.SetEditor(report, 4, 4, 2, 10);
    load(report, "one\r\ntwo\r\nthree", false);
    ASSERT_TRUE(topLevel("LimitWarning"));
    save(topLevel("LimitWarning"), "limit-warning.png");
    topLevel("LimitWarning")->close();
}

TEST_F(Screenshots, DockedEditor)
{
    // The panel stands for a host window: the editor is opened inside it, and the panel is grabbed
    // with the editor in it.
    QWidget panel;
    panel.resize(520, 300);
    panel.show();
    EditorHandle document = open(0x590, &panel);
    int32_t flags[SCRIBO_CONTROLS] = {1, 1, 1, 1};
    // No rectangles are passed, and only the first four control flags are set.
    api.SetControls(document, 1, 28, flags, nullptr);
    api.SetStatusBar(document, 0);
    api.ShowEditor(document, 0, 0, 520, 300, nullptr);
    load(document, "{\\rtf1 Docked document editor: {\\i italic}, {\\ul underlined}.\\par}");
    save(&panel, "editor-docked.png");
}

}  // namespace
}  // namespace scribo::test
