// The window in one language: with Czech and with English chosen, every
// text of the window, its menu, its message panels and Qt's save dialog
// belongs to that language (compared with the other language's texts of
// harvo's table and with the word lists); F1 with and without a browser;
// screenshots of the window in both languages.
#include "installation_fixture.h"
#include "window_work.h"

#include "window/form.h"
#include "panels/library_text.h"
#include "support/scoped_env.h"
#include "support/test_files.h"
#include "window_texts.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c17_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace harvo::test {
namespace {

namespace wt = tavro::window_texts;

constexpr int kPanelText = 0x8001;

struct LanguageCase {
    Language language;
    char letter;
    const char *name;  // of the screenshots
};
constexpr LanguageCase kLanguages[] = {{Language::Czech, 'C', "cs"}, {Language::English, 'E', "en"}};

// What a person reads: each line of each text on its own (a button of two
// lines, a message with a path), without the lines that are paths.
QStringList readLines(const QStringList &texts)
{
    QStringList lines;
    for (const QString &text : texts)
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('/')))
                lines << trimmed;
        }
    return lines;
}

// The modal window Qt shows above `form`: a message panel or a dialog.
QWidget *shownAbove(const QWidget *form)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != form)
        return modal;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != form && widget->isVisible() && !qobject_cast<QMenu *>(widget))
            return widget;
    return nullptr;
}

class HarvoLanguageTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        table = wt::readTable(QStringLiteral(HARVO_TEXTS_SOURCE));
        ASSERT_FALSE(table.czech.empty());
        ASSERT_FALSE(table.english.empty());
    }
    void TearDown() override
    {
        useLanguage(Language::English);
        C00_CmdLineInit(nullptr, 0);
    }

    // Fails the test for every text of `shown` that is not of `letter`'s
    // language, and for texts the table lacks ("#id" placeholders) or the
    // library's "???" of a missing file.
    void expectOneLanguage(const QStringList &shown, char letter, const QString &where)
    {
        const QStringList lines = readLines(shown);
        EXPECT_FALSE(lines.isEmpty()) << where.toStdString();
        const QStringList foreign = wt::foreignTexts(lines, letter, {table});
        EXPECT_TRUE(foreign.isEmpty()) << where.toStdString() << " (" << letter << "): "
                                       << foreign.join(QStringLiteral(" | ")).toStdString();
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains(QStringLiteral("#id"))) << where.toStdString() << ": " << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("???"))) << where.toStdString() << ": " << line.toStdString();
        }
    }

    // Runs `action`; the window it opens above `form` is checked for
    // `letter`'s language, saved as a screenshot when `shot` is given, and
    // closed: a message panel answered with `answer`, a dialog rejected. The
    // panel's text, or empty when no panel opened.
    QString checkWindowAbove(const CollectorWindow &form, char letter, const QString &where,
                             const std::function<void()> &action, int answer = 1, const QString &shot = {})
    {
        QString panelText;
        bool seen = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *above = shownAbove(&form);
            if (!above)
                return;
            const char *text = C10_GetString(kPanelText, 1);
            auto *dialog = qobject_cast<QFileDialog *>(above);
            if (!text && !dialog)
                return;
            timer.stop();
            seen = true;
            expectOneLanguage(wt::visibleTexts(above), letter, where);
            if (!shot.isEmpty())
                above->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + shot);
            if (dialog) {
                dialog->reject();
            } else {
                panelText = tavro::panels::fromLibrary(text);
                C10_Close(answer);
            }
        });
        timer.start();
        action();
        EXPECT_TRUE(seen) << where.toStdString() << ": no window opened";
        return panelText;
    }

    wt::Table table;
};

// Every window of harvo in Czech and in English: the window with its
// utilities menu and send button, the message line, each message panel and
// Qt's own save dialog.
TEST_F(HarvoLanguageTest, EveryWindowSpeaksOneLanguage)
{
    installDemo();
    // The utilities menu with all its entries; no desktop opener, no browser.
    const std::string bin = makeFolder("bin");
    for (const char *tool : {"bin/ksystemlog", "bin/hardinfo"})
        std::filesystem::permissions(makeFile(tool, "#!/bin/sh\n"), std::filesystem::perms::owner_all);
    tavro::test::ScopedEnv env;
    env.set("PATH", bin);
    // A server that answers nothing: the send button shows, the upload fails.
    const char *key = "SOFTWARE\\TAVRO\\harvo";
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpServer", "127.0.0.1");
    C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpPort", 1);
    C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpTimeout", 1);

    for (const LanguageCase &c : kLanguages) {
        SCOPED_TRACE(c.name);
        CollectorWindow form({c.language, {}, true, true});
        form.ChBoxSysInfo->setChecked(false);
        form.show();
        EXPECT_EQ(C07_GetJazyk(nullptr), c.letter) << "the library speaks the window's language";
        EXPECT_EQ(QLocale().language(), c.letter == 'C' ? QLocale::Czech : QLocale::English);
        expectOneLanguage(wt::visibleTexts(&form), c.letter, QStringLiteral("window"));
        EXPECT_TRUE(form.ActionEventViewer->isVisible() && form.ActionDxDiag->isVisible());
        form.grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/harvo-window-%1.png").arg(QLatin1String(c.name)));

        // The message panels before a report: the required fields, the
        // personal-data question, Escape's question, the missing opener of
        // the folders menu, the help without a browser.
        const QString required = checkWindowAbove(form, c.letter, QStringLiteral("required fields"),
                                                  [&] { form.xcButtStart->click(); });
        EXPECT_TRUE(required.startsWith(tavro::panels::fromLibrary(C07_Tx(16)))) << required.toStdString();
        form.EditCustomer->setText(QStringLiteral("Clinic"));
        form.EditCustomerContact->setText(QStringLiteral("clinic@example.org"));
        form.EditWorker->setText(QStringLiteral("Petr"));
        form.EditWorkerContact->setText(QStringLiteral("+420 123"));
        checkWindowAbove(form, c.letter, QStringLiteral("Escape's question"), [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &escape);
        }, 2);
        ASSERT_TRUE(form.isVisible());
        QAction *folder = form.PopupUtilities->actions().last()->menu()->actions().value(0);
        ASSERT_NE(folder, nullptr);
        checkWindowAbove(form, c.letter, QStringLiteral("no desktop opener"), [&] { folder->trigger(); });
        checkWindowAbove(form, c.letter, QStringLiteral("help without a browser"),
                         [&] { QTest::keyClick(form.EditWorker, Qt::Key_F1); }, 1,
                         QStringLiteral("harvo-help-panel-%1.png").arg(QLatin1String(c.name)));
        checkWindowAbove(form, c.letter, QStringLiteral("personal data"), [&] { form.xcButtStart->click(); }, 1,
                         QStringLiteral("harvo-panel-%1.png").arg(QLatin1String(c.name)));
        ASSERT_TRUE(workOver(form));
        ASSERT_FALSE(form.workFile().isEmpty());

        // The message line: a number, the end of a report, a failed upload.
        form.setProgress(50);
        EXPECT_EQ(form.LabelMsgs->text(), QStringLiteral("50 %"));
        form.setProgress(101);
        expectOneLanguage({form.LabelMsgs->text()}, c.letter, QStringLiteral("report complete"));
        form.xcButtSend->click();
        ASSERT_TRUE(workOver(form));
        expectOneLanguage({form.LabelMsgs->text()}, c.letter, QStringLiteral("upload failed"));

        // After the report: the saved message and Qt's save dialog.
        const QString saved = QString::fromStdString(rootPath(std::string("saved-") + c.name + ".html"));
        const QString message = checkWindowAbove(form, c.letter, QStringLiteral("saved"), [&] { form.saveTo(saved); });
        EXPECT_TRUE(message.contains(saved)) << message.toStdString();
        checkWindowAbove(form, c.letter, QStringLiteral("save dialog"), [&] { form.save(); }, 0,
                         QStringLiteral("harvo-save-dialog-%1.png").arg(QLatin1String(c.name)));
    }
}

// F1 hands the help file of the window's language to the desktop's browser
// (a stand-in xdg-open that notes its argument); when the browser fails or
// there is none, a panel names the file instead.
TEST_F(HarvoLanguageTest, F1ShowsTheHelpOrSaysWhereItIs)
{
    const std::string bin = makeFolder("bin");
    const std::string opener = bin + "xdg-open";
    tavro::test::ScopedEnv env;
    env.set("PATH", bin);
    const std::string helpFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    struct Case {
        const char *what;
        const char *script;  // nullptr: no xdg-open at all
        bool opened;
    };
    const Case cases[] = {
        {"a browser", "#!/bin/sh\necho \"$1\" > \"$0.opened\"\n", true},
        {"xdg-open finds no browser", "#!/bin/sh\nexit 3\n", false},
        {"no xdg-open", nullptr, false},
    };
    for (const LanguageCase &language : kLanguages) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(language.name) + ", " + c.what);
            std::filesystem::remove(opener);
            std::filesystem::remove(opener + ".opened");
            if (c.script) {
                tavro::test::writeFile(opener, c.script);
                std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
            }
            CollectorWindow form({language.language, {}, false, false});
            form.show();
            QString text;
            QTimer timer;
            timer.setInterval(5);
            QObject::connect(&timer, &QTimer::timeout, [&] {
                // The panel's whole text: C10_GetString gives its start only.
                QWidget *panel = shownAbove(&form);
                if (panel && C10_GetString(kPanelText, 1)) {
                    text = wt::visibleTexts(panel).join(QLatin1Char('\n'));
                    C10_Close(1);
                }
            });
            timer.start();
            QTest::keyClick(form.MemoComment, Qt::Key_F1);
            const std::string help = helpFolder + "harvo_" + language.letter + ".html";
            if (c.opened) {
                EXPECT_TRUE(text.isEmpty()) << text.toStdString();
                EXPECT_EQ(tavro::test::readFile(opener + ".opened"), help + "\n");
            } else {
                const QString message = tavro::panels::fromLibrary(C07_Tx(91)) + QStringLiteral("\n\n    ") +
                                        QString::fromStdString(help);
                EXPECT_TRUE(text.contains(message)) << text.toStdString();
            }
            // The help button does the same as F1.
            timer.start();
            text.clear();
            std::filesystem::remove(opener + ".opened");
            form.xcButtHelp->click();
            EXPECT_EQ(std::filesystem::exists(opener + ".opened"), c.opened);
            EXPECT_EQ(text.isEmpty(), c.opened) << text.toStdString();
        }
    }
}

// Without "/lng:" the window speaks the library's language (which starts as
// the user's locale's): Czech for Czech and Slovak, English for any other.
TEST_F(HarvoLanguageTest, TheLanguageIsTheLibrarysUnlessGiven)
{
    struct Case {
        const char *line;
        char library;
        Language expected;
    };
    const Case cases[] = {
        {"", 'C', Language::Czech},          {"", 'K', Language::Czech},
        {"", 'D', Language::English},        {"/lng:E", 'C', Language::English},
        {"/lng:K", 'E', Language::Czech},
    };
    for (const Case &c : cases) {
        C07_SetJazyk(c.library, 0);
        C00_CmdLineInit(c.line, 0);
        EXPECT_EQ(formOptionsFromCommandLine().language, c.expected) << c.line << " " << c.library;
    }
}

// The help files say what the window's controls are: each names the
// window's buttons in its own language.
TEST_F(HarvoLanguageTest, TheHelpNamesTheWindowsButtons)
{
    for (const LanguageCase &c : kLanguages) {
        const std::string help = tavro::test::readFile(QCoreApplication::applicationDirPath().toStdString() +
                                                       "/harvo_" + c.letter + ".html");
        const auto &texts = c.letter == 'C' ? table.czech : table.english;
        for (int number : {17, 19, 20, 21, 22, 23, 24, 63})
            EXPECT_NE(help.find(texts.at(number).toStdString()), std::string::npos)
                << c.name << ": " << texts.at(number).toStdString();
        EXPECT_NE(help.find("F1"), std::string::npos);
    }
}

}  // namespace
}  // namespace harvo::test
