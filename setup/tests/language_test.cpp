// One language per window: the demo product's pages, setup's questions, its
// folder dialog and the port settings show, with Czech and with English
// chosen, no text of the other language (setup's own text table, the
// product's setup.mls and common words of both). F1 opens setup's help of
// the language with the desktop's program (a stand-in xdg-open first on the
// PATH) and says where the file is when nothing opens it.
// Screenshots: screenshots/setup_language_*.png in the build folder.
#include "window_fixture.h"

#include "window/set_ports.h"
#include "window/window_texts.h"

#include "window_texts.h"

#include "support/scoped_env.h"
#include "tool/text.h"

#include "tavrolib/c10_panels.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
namespace wt = tavro::window_texts;
using tavro::setup::test::WindowTest;
using tavro::setup::window::OwnTextOf;
using tavro::setup::window::TSetupForm;

// Setup's own table, and the demo product's (its medium keeps it in the
// library's code page with CR LF lines, read here through a UTF-8 copy).
const std::vector<wt::Table> &tables(const std::string &folder)
{
    static std::vector<wt::Table> read;
    if (read.empty()) {
        read.push_back(wt::readTable(SETUP_OWN_TEXTS_SOURCE));
        const QString copy = QString::fromStdString(folder + "/product-texts.mls");
        QFile out(copy);
        if (out.open(QIODevice::WriteOnly))
            out.write(tavro::panels::fromLibrary(tavro::test::readFile(SETUP_DEMO_SOURCE "/setup.mls")).toUtf8());
        out.close();
        read.push_back(wt::readTable(copy));
    }
    return read;
}

class SetupLanguage : public WindowTest {
protected:
    SetupLanguage()
    {
        fs::copy(SETUP_DEMO_SOURCE, source(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The texts of `window` in the other language than `letter`; paths of
    // the test's root, the product's name and version and the language
    // items (each in its own language) are no words of either.
    QStringList foreign(const QWidget &window, char letter, QStringList allowed = {})
    {
        allowed << "TAVRO Demo Tools" << "TAVRO Demo Tools\n2026/12/13 1.0.0" << "[E] English"
                << QString::fromUtf8("[C] Čeština") << "OK" << "...";
        QStringList shown = wt::visibleTexts(&window);
        for (QString &text : shown)
            if (text.contains(QString::fromStdString(root.path())))
                text.clear();
        shown.removeAll(QString());
        return wt::foreignTexts(shown, letter, tables(root.path()), allowed);
    }

    // Runs `action` and, when a modal window opens meanwhile, hands it to
    // `look` and then closes it with `close`.
    static void duringModal(const std::function<void()> &action, const std::function<void(QWidget &)> &look,
                            const std::function<void(QWidget &)> &close)
    {
        bool seen = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || seen || !modal->isVisible())
                return;
            seen = true;
            look(*modal);
            close(*modal);
        });
        timer.start();
        action();
        settle();
        EXPECT_TRUE(seen) << "no window opened";
    }
};

TEST_F(SetupLanguage, EveryPageAndQuestionOfTheDemoSpeaksOneLanguage)
{
    for (const char letter : {'C', 'E'}) {
        SCOPED_TRACE(letter);
        const std::string shot = std::string("language_") + letter;
        auto &form = show(std::string("/lang:") + letter);
        EXPECT_EQ(form.windowTitle(), OwnTextOf(10));
        EXPECT_EQ(form.BtnKonec->text(), letter == 'C' ? "Konec" : "End");
        EXPECT_EQ(foreign(form, letter), QStringList());
        screenshot(form, shot + "_destination");

        // The folder dialog of the destination: Qt's own texts in the language too.
        auto *panel = form.inputPanels().file(1);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->SpeedButton1->toolTip(), OwnTextOf(13));
        duringModal([&] { panel->SpeedButton1->click(); },
                    [&](QWidget &dialog) {
                        EXPECT_NE(qobject_cast<QFileDialog *>(&dialog), nullptr);
                        EXPECT_EQ(foreign(dialog, letter, {panel->Label1->text()}), QStringList());
                        screenshot(dialog, shot + "_folder_dialog");
                    },
                    [](QWidget &dialog) { static_cast<QDialog &>(dialog).reject(); });

        // The question of the end button, answered No.
        duringModal([&] { form.BtnKonec->click(); },
                    [&](QWidget &box) {
                        EXPECT_EQ(box.objectName(), "SetupQuestion");
                        EXPECT_EQ(foreign(box, letter), QStringList());
                        screenshot(box, shot + "_question");
                    },
                    [](QWidget &box) { static_cast<QMessageBox &>(box).button(QMessageBox::No)->click(); });
        EXPECT_FALSE(form.finished());

        press();
        EXPECT_EQ(foreign(form, letter), QStringList());
        screenshot(form, shot + "_summary");
        press();
        EXPECT_EQ(form.exitCode(), 0);
        EXPECT_EQ(foreign(form, letter), QStringList());
        screenshot(form, shot + "_finished");
        press();
        ASSERT_TRUE(form.finished());

        // The uninstallation's question, answered No.
        duringModal([&] { show(std::string("/uninstall /path:") + source() + " /lang:" + letter); },
                    [&](QWidget &box) { EXPECT_EQ(foreign(box, letter), QStringList()); },
                    [](QWidget &box) { static_cast<QMessageBox &>(box).button(QMessageBox::No)->click(); });
        // Numbers and dates are written the language's way.
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), letter == 'C' ? QString::fromUtf8("1\u00a0234,5") : "1,234.5");
        WindowTest::form.reset();
    }
}

TEST_F(SetupLanguage, TheUsersLocaleChoosesAndTheLanguageChoiceSwitchesTheWindow)
{
    tavro::test::ScopedEnv env;
    env.set("LC_ALL", "cs_CZ.UTF-8");
    auto &form = show();
    ASSERT_TRUE(form.RGrpLanguage->isVisible());
    EXPECT_EQ(form.language(), 'C');
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Instalace"));
    EXPECT_STREQ(C04_GetApplicationTitle(), "Instalace");
    EXPECT_EQ(form.BtnKonec->text(), "Konec");
    EXPECT_EQ(foreign(form, 'C'), QStringList());
    screenshot(form, "language_choice_C");

    // English chosen on the page: the window's own texts follow.
    for (QAbstractButton *item : form.languageButtons->buttons())
        if (item->text().startsWith("[E]"))
            item->click();
    settle();
    EXPECT_EQ(form.language(), 'E');
    EXPECT_EQ(form.windowTitle(), "Setup");
    EXPECT_STREQ(C04_GetApplicationTitle(), "Setup");  // the script's message boxes
    EXPECT_EQ(form.BtnKonec->text(), "End");
    // The page too: the script's welcome (its "LangChange") and the group's title.
    EXPECT_EQ(form.Label1->text(), "Welcome to the installation of TAVRO Demo Tools.");
    EXPECT_EQ(form.RGrpLanguage->title().trimmed(), "Language");
    EXPECT_EQ(foreign(form, 'E'), QStringList());
    screenshot(form, "language_choice_E");
}

TEST_F(SetupLanguage, ThePortSettingsSpeakTheWindowsLanguage)
{
    script(R"(#function(InstallControls)
sCreateSetPorts(10,270,"Measuring units")
return()
)");
    for (const char letter : {'C', 'E'}) {
        SCOPED_TRACE(letter);
        auto &form = show(std::string("/lang:") + letter);
        ASSERT_NE(form.setPorts(), nullptr);
        EXPECT_EQ(form.setPorts()->ButtRefresh->text(), letter == 'C' ? "Obnovit" : "Refresh");
        EXPECT_EQ(foreign(form, letter, {"Measuring units"}), QStringList());
        screenshot(form, std::string("language_ports_") + letter);
        WindowTest::form.reset();
    }
}

class SetupHelp : public SetupLanguage {
protected:
    SetupHelp()
    {
        record = path("opened.txt");
        const std::string program = tavro::test::writeFile(
            path("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$FAKE_RECORD\"\nexit ${FAKE_EXIT:-0}\n");
        ::chmod(program.c_str(), 0700);
        env.set("PATH", path("bin") + ":" + qgetenv("PATH").toStdString());
        env.set("FAKE_RECORD", record);
    }

    // F1 in the window of `letter`: the texts of the message panel it
    // opened, one text a line (empty when none opened).
    QString pressF1(char letter)
    {
        auto &form = show(std::string("/lang:") + letter);
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QString text;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *panel = QApplication::activeModalWidget();
            if (panel && C10_GetString(0x8001, 1)) {
                text = wt::visibleTexts(panel).join('\n');
                C10_Close(1);
            }
        });
        timer.start();
        QTest::keyClick(&form, Qt::Key_F1);
        settle();
        return text;
    }

    std::string opened()
    {
        std::string text = fs::exists(record) ? tavro::test::readFile(record) : std::string();
        fs::remove(record);
        return text;
    }

    tavro::test::ScopedEnv env;
    std::string record;
};

TEST_F(SetupHelp, F1OpensTheHelpOfTheLanguage)
{
    for (const char letter : {'C', 'E'}) {
        EXPECT_EQ(pressF1(letter), "");
        EXPECT_EQ(opened(), source(std::string("setup_window_") + letter + ".html\n"));
    }
}

TEST_F(SetupHelp, WithoutABrowserOrAHelpFileAMessageSaysSo)
{
    env.set("FAKE_EXIT", "3");
    const QString panel = pressF1('C');
    const QString file = QString::fromStdString(source("setup_window_C.html"));
    EXPECT_TRUE(panel.contains(OwnTextOf(60) + "\n\n" + OwnTextOf(61) + "\n" + file)) << panel.toStdString();
    EXPECT_FALSE(panel.contains("???"));
    EXPECT_EQ(wt::foreignTexts(panel.split('\n'), 'C', tables(root.path()), {file}), QStringList());
    EXPECT_EQ(opened(), source("setup_window_C.html\n"));
    form.reset();

    for (const char *file : {"setup_window_C.html", "setup_window_E.html"})
        fs::remove(source(file));
    const QString missing = pressF1('E');
    EXPECT_TRUE(missing.contains(OwnTextOf(62))) << missing.toStdString();
    EXPECT_TRUE(missing.contains("No help file was found for setup.")) << missing.toStdString();
    EXPECT_EQ(opened(), "");
}

}  // namespace
