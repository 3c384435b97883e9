// The demo product in the setup window, in the test process on the
// offscreen platform: its pages (welcome and language, destination,
// progress, the last page, the uninstallation's question and the list of
// what it removed), a destination chosen elsewhere, and installations
// stopped at several points that the uninstallation then removes whole.
// Screenshots of every page go to screenshots/setup_demo_*.png.
#include "window_fixture.h"

#include "tavrolib/c17_registry.h"

#include <QLineEdit>
#include <QTest>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tavro::setup::test::WindowTest;

class DemoWindow : public WindowTest {
protected:
    DemoWindow()
    {
        fs::copy(SETUP_DEMO_SOURCE, source(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    std::string app(const std::string &relative = "") const { return path("opt/TAVRO/demotools/" + relative); }
    std::string label() const { return form->Label1->text().toStdString(); }

    // Clicks the end button when the window shows `file` as the one being
    // installed (from inside the copy); the question is answered yes.
    void endWhenCopying(const std::string &file)
    {
        answer(true);
        clicker = std::make_unique<QTimer>();
        QObject::connect(clicker.get(), &QTimer::timeout, [this, file] {
            if (!form || form->LabelFile->text().toStdString() != file)
                return;
            clicker->stop();
            form->BtnKonec->click();
        });
        clicker->start(0);
    }

    // Uninstalls unattended, in place.
    void uninstall()
    {
        auto &window = show("/uninstall /auto /path:" + source());
        EXPECT_TRUE(window.finished());
        EXPECT_EQ(window.exitCode(), 0);
    }

    // What the product left in the root: its files and folders anywhere but
    // in the installation source, the user's own settings and logs (which
    // the uninstallation keeps on purpose) and the registry store's files.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(root.path())) {
            const std::string p = entry.path().string();
            const std::string relative = p.substr(root.path().size() + 1);
            if (relative.starts_with("source") || relative.starts_with("plain.sqs") ||
                relative.starts_with("home/.config/TAVRO/demotools") || relative.starts_with("var/lib/tavro/registry"))
                continue;
            if (relative.find("demotools") != std::string::npos || relative.find("grantor") != std::string::npos)
                found.push_back(relative);
        }
        return found;
    }

    // The files the demo installs from its source, in MB rounded up: its
    // top folder's files and its folders' trees.
    int sourceMegabytes() const
    {
        uintmax_t bytes = 0;
        for (const auto &entry : fs::directory_iterator(source()))
            if (entry.is_regular_file())
                bytes += entry.file_size();
            else if (entry.is_directory())
                for (const auto &file : fs::recursive_directory_iterator(entry.path()))
                    if (file.is_regular_file())
                        bytes += file.file_size();
        return static_cast<int>((bytes + (1 << 20) - 1) >> 20);
    }

    std::unique_ptr<QTimer> clicker;
};

// A value of the product's registration: 0x18001 its uninstall command,
// 0x208002 its folder.
std::string registered(int32_t which)
{
    char value[300] = {};
    C17_GetSetDelRegister(TAVRO_REG_READ, which, nullptr, value, sizeof value, nullptr, "TAVRO", 0, "demotools", 0);
    return value;
}

TEST_F(DemoWindow, EveryPageOfAnInstallationAndAnUninstallation)
{
    auto &form = show();
    ASSERT_TRUE(form.RGrpLanguage->isVisible());
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_EQ(label(), "Welcome to the installation of TAVRO Demo Tools.");
    screenshot(form, "demo_language");

    press();
    ASSERT_EQ(form.stepCounter(), 14);
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools will be installed into the folder below."));
    auto *destination = form.inputPanels().file(1);
    ASSERT_TRUE(destination && destination->isVisible());
    EXPECT_EQ(destination->Edit1->text().toStdString(), app());
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Next");
    EXPECT_TRUE(form.BtnBack->isVisible());
    screenshot(form, "demo_destination");

    // The summary: the product's own folder and the size of the files it copies.
    press();
    EXPECT_FALSE(destination->isVisible());
    EXPECT_EQ(label(), "Ready to install. TAVRO Demo Tools will be installed into the folder\n" + app() +
                           "\n\nSize of the files to copy: " + std::to_string(sourceMegabytes()) +
                           " MB\n\nPress Install to begin, or Back to choose another folder.");
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Install");
    EXPECT_TRUE(form.BtnBack->isVisible());
    EXPECT_FALSE(fs::exists(app()));  // nothing happens before Install
    screenshot(form, "demo_summary");

    auto progress = std::make_unique<QTimer>();
    bool shot = false;
    QObject::connect(progress.get(), &QTimer::timeout, [&] {
        if (shot || form.LabelFile->text() != "tavroinfo")
            return;
        shot = true;
        EXPECT_EQ(label(), "Installing TAVRO Demo Tools into " + app());
        EXPECT_TRUE(form.ProgressBar1->isVisible());
        screenshot(form, "demo_progress");
    });
    progress->start(0);
    press();
    EXPECT_TRUE(shot);
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools is installed in " + app() + "\n\ngrantor and tavroinfo"));
    EXPECT_EQ(form.ProgressBar1->value(), 100);
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Finish");
    EXPECT_EQ(form.LabelFile->text().toStdString(), "");
    EXPECT_TRUE(fs::exists(app("grantor")));
    // A last page has one button to end it, and no way back.
    EXPECT_TRUE(form.BtnOk->isVisible());
    EXPECT_FALSE(form.BtnKonec->isVisible());
    EXPECT_FALSE(form.BtnBack->isVisible());
    screenshot(form, "demo_finished");
    // The outcome is settled: Escape closes without a question.
    QTest::keyClick(&form, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(form.finished());
    EXPECT_EQ(form.exitCode(), 0);
    EXPECT_EQ(question, "");

    answer(true, "demo_question_remove");
    auto &removal = show("/uninstall /path:" + source());
    EXPECT_EQ(question, "Remove TAVRO Demo Tools from this computer?");
    EXPECT_EQ(removal.windowTitle().toStdString(), "Uninstall");
    EXPECT_FALSE(removal.BtnKonec->isVisible());
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools was removed from this computer:\n- the program folder " + app()));
    EXPECT_NE(label().find("Your own settings and logs stay in " + path("home/.config/TAVRO/demotools/")),
              std::string::npos);
    EXPECT_EQ(removal.BtnOk->text().toStdString(), "Close");
    screenshot(removal, "demo_removed");
    press();
    EXPECT_TRUE(removal.finished());
    EXPECT_EQ(removal.exitCode(), 0);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(registered(0x18001), "");
}

// Back leads page by page to the first one, which has no Back; what the
// user chose stays on the way forward again.
TEST_F(DemoWindow, BackLeadsToEveryPageBefore)
{
    auto &form = show();
    EXPECT_FALSE(form.BtnBack->isVisible());
    press();
    auto *destination = form.inputPanels().file(1);
    ASSERT_TRUE(destination && destination->isVisible());
    form.BtnBack->click();
    settle();
    EXPECT_TRUE(form.RGrpLanguage->isVisible());
    EXPECT_FALSE(destination->isVisible());
    EXPECT_FALSE(form.BtnBack->isVisible());
    EXPECT_EQ(label(), "Welcome to the installation of TAVRO Demo Tools.");
    EXPECT_EQ(form.BtnOk->text().toStdString(), "OK");

    press();
    destination = form.inputPanels().file(1);
    ASSERT_TRUE(destination && destination->isVisible());
    destination->Edit1->setText(QString::fromStdString(path("apps")));
    press();
    form.BtnBack->click();
    settle();
    destination = form.inputPanels().file(1);
    ASSERT_TRUE(destination && destination->isVisible());
    EXPECT_EQ(destination->Edit1->text().toStdString(), path("apps"));
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools will be installed into the folder below."));
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Next");
    EXPECT_FALSE(fs::exists(path("apps")));
    screenshot(form, "demo_back");

    press();
    EXPECT_TRUE(label().starts_with("Ready to install. TAVRO Demo Tools will be installed into the folder\n" +
                                    path("apps/demotools/")));
    press();
    EXPECT_TRUE(fs::exists(path("apps/demotools/grantor")));
    EXPECT_FALSE(form.BtnBack->isVisible());
    press();
    EXPECT_EQ(form.exitCode(), 0);
}

// Tab goes down the page and then along the buttons; the uninstaller is
// installed beside the suite's other folders and registered.
TEST_F(DemoWindow, TabFollowsThePageAndTheUninstallerIsRegistered)
{
    auto &form = show();
    press();
    auto *destination = form.inputPanels().file(1);
    ASSERT_NE(destination, nullptr);
    destination->Edit1->setFocus();
    std::vector<QWidget *> order{destination->Edit1};
    for (int i = 0; i < 4; ++i)
        order.push_back(order.back()->nextInFocusChain());
    EXPECT_EQ(order, (std::vector<QWidget *>{destination->Edit1, destination->SpeedButton1, form.BtnBack,
                                             form.BtnOk, form.BtnKonec}));
    press();
    press();
    EXPECT_EQ(registered(0x18001), path("opt/TAVRO/_service/demotools/setup /uninstall"));
    EXPECT_TRUE(fs::exists(path("opt/TAVRO/_service/demotools/_u.dax")));
    press();
    uninstall();
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(DemoWindow, ThePagesInCzech)
{
    auto &form = show("/lang:C");
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools se nainstaluje do složky níže."));
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Další");
    EXPECT_EQ(form.BtnKonec->text().toStdString(), "Konec");
    screenshot(form, "demo_destination_C");
    press();
    EXPECT_TRUE(label().starts_with("Vše je připraveno. TAVRO Demo Tools se nainstaluje do složky\n" + app()));
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Instalovat");
    EXPECT_EQ(form.BtnBack->text().toStdString(), "< &Zpět");
    screenshot(form, "demo_summary_C");
    press();
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools je nainstalován ve složce " + app()));
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Dokončit");
}

TEST_F(DemoWindow, AFolderChosenElsewhereGetsTheProductsFolderAndIsRemovedAgain)
{
    auto &form = show("/lang:E");
    form.inputPanels().file(1)->Edit1->setText(QString::fromStdString(path("apps")));
    press();
    EXPECT_TRUE(label().starts_with("Ready to install. TAVRO Demo Tools will be installed into the folder\n" +
                                    path("apps/demotools/")));
    press();
    EXPECT_TRUE(fs::exists(path("apps/demotools/grantor")));
    EXPECT_FALSE(fs::exists(app()));
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools is installed in " + path("apps/demotools/")));
    press();
    EXPECT_EQ(form.exitCode(), 0);
    uninstall();
    EXPECT_FALSE(fs::exists(path("apps/demotools")));
    EXPECT_TRUE(fs::exists(path("apps")));  // the user's folder stays
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A destination that cannot exist: the page says so with the system's
// reason (not a shortfall of free space) and offers the destination again,
// where another folder installs.
TEST_F(DemoWindow, AFolderThatCannotBeMadeLeadsBackToTheDestination)
{
    auto &form = show("/lang:E");
    auto *folder = form.inputPanels().file(1);
    folder->Edit1->setText("/proc/nowhere/x");
    press();
    press();
    EXPECT_TRUE(label().starts_with("The folder cannot be created: /proc/nowhere/x/demotools/\n"
                                    "The system says: No such file or directory"))
        << label();
    EXPECT_EQ(label().find("free space"), std::string::npos);
    EXPECT_TRUE(folder->isVisible());
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Next");
    screenshot(form, "demo_failed");
    EXPECT_FALSE(form.finished());
    // Confirmed again, the installation is no settled failure: the end
    // button asks before it stops it.
    folder->Edit1->setText(QString::fromStdString(path("apps")));
    press();
    endWhenCopying("grantor");
    form.pressOk();
    settle();
    EXPECT_EQ(question, "Stop the installation?");
    EXPECT_EQ(form.exitCode(), 3);
}

TEST_F(DemoWindow, AnotherFolderAfterAnImpossibleOneInstalls)
{
    auto &form = show("/lang:E");
    auto *folder = form.inputPanels().file(1);
    folder->Edit1->setText("/proc/nowhere/x");
    press();
    press();
    folder->Edit1->setText(QString::fromStdString(path("apps")));
    press();
    press();
    EXPECT_TRUE(fs::exists(path("apps/demotools/grantor")));
    EXPECT_TRUE(label().starts_with("TAVRO Demo Tools is installed in " + path("apps/demotools/"))) << label();
    press();
    EXPECT_TRUE(form.finished());
    EXPECT_EQ(form.exitCode(), 0);
}

// Stopped on the destination page (nothing is installed yet), before the
// first program, between the programs, among the language files and in the
// documents' tree: what was copied is registered as partly installed, and
// the uninstallation removes all of it.
TEST_F(DemoWindow, AStoppedInstallationIsRegisteredAndTheUninstallationRemovesIt)
{
    for (const std::string point : {"", "grantor", "tavroinfo", "grantor#C.lng", "README.txt"}) {
        SCOPED_TRACE("stopped at " + (point.empty() ? std::string("the destination page") : point));
        auto &form = show("/lang:E");
        if (point.empty()) {
            answer(true);
            form.BtnKonec->click();
        } else {
            press();
            endWhenCopying(point);
            form.pressOk();
        }
        settle();
        EXPECT_EQ(question, "Stop the installation?");
        EXPECT_EQ(form.exitCode(), 3);
        if (point.empty()) {
            EXPECT_EQ(label(), "The installation was stopped before any file was copied. Nothing was installed.");
            EXPECT_EQ(registered(0x18001), "");
        } else {
            EXPECT_TRUE(label().starts_with("The installation was stopped."));
            EXPECT_NE(registered(0x18001), "");
            EXPECT_EQ(registered(0x208002), app());
        }
        EXPECT_FALSE(fs::exists(app("install.log")) && point != "README.txt");
        if (point == "tavroinfo") {
            EXPECT_TRUE(fs::exists(app("grantor")));
            EXPECT_FALSE(fs::exists(app("tavroinfo")));
            screenshot(form, "demo_stopped");
        }
        press();
        EXPECT_TRUE(form.finished());
        uninstall();
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        EXPECT_EQ(registered(0x18001), "");
        EXPECT_EQ(registered(0x208002), "");
    }
}

}  // namespace
