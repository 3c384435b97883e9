// imagora: the picture and video viewer of the suite.
//
//   imagora[_KIND] [/dex] [/log] [/clear NAME] [--item NAME [--frame N]] [--print PDF]
//                  [--screenshot FILE]
//
// "/dex": connected mode, working on the database program's current record;
// without it the viewer shows and watches its acquisition folder.
// "/clear NAME": the instance token NAME that another copy left is taken
// over instead of refusing to start.
// --frame needs --item and a frame number from 1.
// --item NAME: the item of that name is shown first; --frame N steps a
// video item to frame N (from 1, as the counter shows it) with the scroll
// bar (frame by frame, not looping), or a DICOM item to its frame N.
// --print PDF: once the record is shown, its current item's page is printed
// on the PDF printer into PDF (then the screenshot, if asked, is taken).
// --screenshot FILE: once the record is shown, a picture of the window is
// saved to FILE and the viewer closes (for the demo and the tests).
//
// Exit codes: 0 done, 1 a library or function is missing, start-up failed
// or there is no display, 2 bad arguments, 3 another copy of the same
// program runs.
#include "libraries.h"
#include "print/job.h"
#include "record/settings.h"
#include "window/program.h"
#include "window/frame_stepper.h"
#include "window/language.h"
#include "window/start.h"
#include "window/viewer_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include "command_line.h"

#include <cstdio>

namespace {

const char *const kUsage =
    "Usage: imagora[_radi|_usg|_scan] [/dex] [/log] [/clear NAME] [--item NAME [--frame N]]\n"
    "                                 [--print PDF] [--screenshot FILE]\n"
    "Shows the pictures, videos and report of an examination record. The program's\n"
    "name gives the kind of record it saves.\n"
    "\n"
    "  /dex               work on the database program's current record\n"
    "  /log               log more\n"
    "  /clear NAME        take over the instance token NAME that another copy left\n"
    "      --item NAME    show the item NAME first\n"
    "      --frame N      step that item's video or DICOM frames to frame N (from 1;\n"
    "                     with --item)\n"
    "      --print PDF    print the current item's page into PDF\n"
    "      --screenshot FILE  save a picture of the window to FILE and close\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n";

}  // namespace

int main(int argc, char **argv)
{
    namespace cli = tavro::command_line;
    const imagora::ProgramIdentity program = imagora::programIdentity(argv[0]);
    const cli::Program self{program.name, kUsage};
    if (auto code = cli::answerHelpOrVersion(self, argc, argv))
        return *code;
    QString screenshot, printed, item, frame;
    for (int i = 1; i < argc; ++i) {
        const QByteArray option(argv[i]);
        QString *value = option == "--print"        ? &printed
                         : option == "--screenshot" ? &screenshot
                         : option == "--item"       ? &item
                         : option == "--frame"      ? &frame
                                                    : nullptr;
        if (!value && cli::isOption(argv[i]))
            return cli::usageError(self, "unknown option " + option.toStdString());
        if (!value)
            continue;
        if (i + 1 >= argc)
            return cli::usageError(self, option.toStdString() + " needs a value");
        *value = QString::fromLocal8Bit(argv[++i]);
    }
    if (!frame.isEmpty() && item.isEmpty())
        return cli::usageError(self, "--frame needs --item");
    if (bool number = false; !frame.isEmpty() && (frame.toInt(&number) < 1 || !number))
        return cli::usageError(self, "--frame needs a frame number from 1, not " + frame.toStdString());
    if (!cli::haveDisplay())
        return cli::noDisplay(self);

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool display = !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
    imagora::Api api;
    std::string missing;
    if (!imagora::bindApi(program.folder, api, missing)) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), missing.c_str());
        // The box needs a display; offscreen nobody would answer it.
        if (display && platform != "offscreen" && platform != "minimal") {
            QApplication app(argc, argv);
            QMessageBox::critical(nullptr, QString::fromStdString(program.name), QString::fromStdString(missing));
        }
        return 1;
    }

    QApplication app(argc, argv);
    // The menu entry of the window, for docks and task bars.
    QGuiApplication::setDesktopFileName("tavro-imagora");

    imagora::Startup startup;
    const int prepared = imagora::prepareStart(api, program, startup);
    if (prepared != 0)
        return prepared;
    // The texts before the first window: its widgets take them as they are made.
    imagora::loadLanguage(api);

    imagora::ViewerWindow form(api, std::move(startup));
    form.start();
    form.show();
    if (!item.isEmpty()) {
        const int index = int(form.itemNames().indexOf(item));
        if (index < 0)
            std::fprintf(stderr, "no item %s in the record\n", qPrintable(item));
        else
            form.selectItem(index);
        // The bars count from 0, the counter and --frame from 1.
        auto *frames = form.findChild<QScrollBar *>("ScrollBarVideo");
        if (!frame.isEmpty() && frames && frames->isVisible())
            frames->setValue(frame.toInt() - 1);
        else if (!frame.isEmpty() && form.frames()->active())
            form.frames()->go(form.frames()->stack().placeOf(form.currentIndex(), frame.toInt() - 1));
    }
    if (!printed.isEmpty())
        QTimer::singleShot(250, &form, [&form, printed] {
            const auto content = form.printContent();
            const imagora::PrintResult result =
                content ? imagora::printToPdf(printed, *content, form.versionText(), [] { return true; })
                        : imagora::PrintResult{imagora::PrintOutcome::Failed, "nothing to print"};
            if (result.outcome == imagora::PrintOutcome::Printed)
                std::fprintf(stderr, "printed %s\n", qPrintable(printed));
            else
                std::fprintf(stderr, "not printed %s: %s\n", qPrintable(printed), qPrintable(result.error));
        });
    if (!screenshot.isEmpty())
        QTimer::singleShot(300, &form, [&form, screenshot] {
            const bool saved = form.grab().save(screenshot);
            std::fprintf(stderr, "%s %s\n", saved ? "screenshot" : "cannot write", qPrintable(screenshot));
            form.close();
        });
    return app.exec();
}
