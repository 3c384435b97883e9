// The setup window for one test: a private TAVRO_ROOT with an installation
// source ("source/", the application folder) holding the texts (the demo
// product's setup.mls, setup's own table and help) and a test script, the command line the window reads,
// and screenshots into the build folder.
#pragma once

#include "script/loading.h"
#include "window/setup_form.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tavro::setup::test {

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        std::filesystem::create_directories(source());
        // The medium's texts: the product's and setup's own with its help.
        for (const char *file : {"setup.mls", "setup_window.mls", "setup_window_C.html", "setup_window_E.html"})
            std::filesystem::copy_file(std::string(SETUP_DEMO_SOURCE "/") + file, source(file));
        C04_SetApplicationPathFile(source("setup").c_str());
        C00_ApplicationTerminateFlag(0);
    }
    ~WindowTest() override
    {
        form.reset();
        C00_CmdLineInit("", 0);
        C00_ApplicationTerminateFlag(0);
    }

    std::string path(const std::string &relative) const { return root.path() + "/" + relative; }
    std::string source(const std::string &relative = "") const { return path("source/" + relative); }

    // Writes the plain script (CR LF line ends) scrambled into source/sp.sqs.
    void script(const std::string &plain)
    {
        std::string text;
        for (char c : plain + "\n// end\n")
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        tavro::test::writeFile(path("plain.sqs"), text);
        ASSERT_TRUE(ScrambleScriptFile(path("plain.sqs").c_str(), source("sp.sqs").c_str()));
    }

    // Creates the window with `commandLine` as the program's parameters.
    window::TSetupForm &open(const std::string &commandLine = "")
    {
        C00_CmdLineInit(commandLine.c_str(), 0);
        form = std::make_unique<window::TSetupForm>(window::SetupOptions::FromCommandLine());
        return *form;
    }
    // Shows it; the program's own first press of OK follows.
    window::TSetupForm &show(const std::string &commandLine = "")
    {
        open(commandLine).show();
        settle();
        return *form;
    }
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    void press()
    {
        form->pressOk();
        settle();
    }

    // Answers the window's next question with Yes or No as soon as it shows
    // (also from inside a running phase), keeping its text in `question`; a
    // screenshot of it goes to setup_<shot>.png when `shot` is given.
    void answer(bool yes, const std::string &shot = "")
    {
        answerer = std::make_unique<QTimer>();
        answerer->setInterval(5);
        QObject::connect(answerer.get(), &QTimer::timeout, [this, yes, shot] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "SetupQuestion")
                return;
            answerer->stop();
            question = box->text().toStdString();
            if (!shot.empty())
                screenshot(*box, shot);
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answerer->start();
    }

    // Grabs `widget` into screenshots/setup_<name>.png of the build folder.
    static void screenshot(QWidget &widget, const std::string &name)
    {
        std::filesystem::create_directories(TAVRO_SCREENSHOT_DIR);
        QImage image = widget.grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString(TAVRO_SCREENSHOT_DIR "/setup_" + name + ".png")));
    }

    tavro::test::TempRoot root;
    std::unique_ptr<QTimer> answerer;
    std::string question;
    std::unique_ptr<window::TSetupForm> form;
};

// The text variable Str_P0, where the test scripts note what ran.
inline std::string p0(window::TSetupForm &form) { return form.runner().text(Text::P0); }

}  // namespace tavro::setup::test
