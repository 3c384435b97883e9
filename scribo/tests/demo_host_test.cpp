// The demo host as a host should be: F1 in the report opens its help; an
// edited report closed by the user asks whether to save it (Cancel brings
// it back, Save writes it); closing the host window ends the program.
#include "demo_host.h"
#include "gui_application.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

QWidget *visible(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    return nullptr;
}

// The floating report editor: the top-level window holding a text area.
QWidget *reportWindow(QWidget *host)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != host && widget->findChild<QTextEdit *>(QStringLiteral("RichEditor")) &&
            widget->windowTitle().startsWith(QLatin1String("Imagora")))
            return widget;
    return nullptr;
}

// Answers the save question with `button` once it shows.
void answer(QMessageBox::StandardButton button)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        if (auto *box = qobject_cast<QMessageBox *>(visible("SaveQuestion"))) {
            box->button(button)->click();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

TEST(DemoHost, HelpSaveQuestionAndEnd)
{
    demo::Exports exports;
    ASSERT_TRUE(demo::bind(exports));
    demo::HostWindow host(exports);
    QTemporaryDir folder;
    QString saved = folder.filePath("saved.rtf");
    host.saveFile = [&] { return saved; };
    int quits = 0;
    host.quit = [&] { ++quits; };
    ASSERT_TRUE(host.openEditors());
    QWidget *report = reportWindow(&host);
    ASSERT_TRUE(report);
    auto *text = report->findChild<QTextEdit *>(QStringLiteral("RichEditor"));

    QTest::keyClick(text, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([] { return visible("DemoHelp") != nullptr; }, 5000));
    EXPECT_TRUE(static_cast<QMessageBox *>(visible("DemoHelp"))->text().contains("Ctrl+P"))
        << static_cast<QMessageBox *>(visible("DemoHelp"))->text().toStdString();
    visible("DemoHelp")->close();

    // Unchanged: closing asks nothing.
    report->close();
    QTest::qWait(50);
    EXPECT_FALSE(visible("SaveQuestion"));
    exports.ShowEditor(reinterpret_cast<EditorHandle>(report), -1, -1, -1, -1, nullptr);

    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " Edited.");
    answer(QMessageBox::Cancel);
    report->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return report->isVisible(); }, 5000));
    EXPECT_FALSE(QFile::exists(saved));

    answer(QMessageBox::Save);
    report->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, 5000));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Edited."));
    EXPECT_FALSE(report->isVisible());

    host.show();
    host.close();
    EXPECT_EQ(quits, 1);
}

}  // namespace
