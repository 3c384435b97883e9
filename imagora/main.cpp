// imagora: the picture and video viewer of the suite.
//
//   imagora[_KIND] [/dex] [/log] [/clear NAME] [--item NAME [--frame N]] [--print PDF]
//                  [--screenshot FILE]
//
// "/dex": connected mode, working on the database program's current record;
// without it the viewer shows and watches its acquisition folder.
// --item NAME: the item of that name is shown first; --frame N steps a
// video item to frame N with the scroll bar (frame by frame, not looping).
// --print PDF: once the record is shown, its current item's page is printed
// on the PDF printer into PDF (then the screenshot, if asked, is taken).
// --screenshot FILE: once the record is shown, a picture of the window is
// saved to FILE and the viewer closes (for the demo and the tests).
//
// Exit codes: 0 done, 1 a library or function is missing or start-up
// failed, 2 bad arguments, 3 another copy of the same program runs.
#include "libraries.h"
#include "print/job.h"
#include "record/settings.h"
#include "window/program.h"
#include "window/start.h"
#include "window/viewer_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    const imagora::ProgramIdentity program = imagora::programIdentity(argv[0]);
    QString screenshot, printed, item, frame;
    for (int i = 1; i < argc; ++i) {
        const QByteArray option(argv[i]);
        QString *value = option == "--print"        ? &printed
                         : option == "--screenshot" ? &screenshot
                         : option == "--item"       ? &item
                         : option == "--frame"      ? &frame
                                                    : nullptr;
        if (!value)
            continue;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: %s [/dex] [--item NAME [--frame N]] [--print PDF] [--screenshot FILE]\n",
                         program.name.c_str());
            return 2;
        }
        *value = QString::fromLocal8Bit(argv[++i]);
    }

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

    if (!display && platform.isEmpty()) {
        std::fprintf(stderr, "%s: no display (DISPLAY, or QT_QPA_PLATFORM=offscreen)\n", program.name.c_str());
        return 1;
    }
    QApplication app(argc, argv);

    imagora::Startup startup;
    const int prepared = imagora::prepareStart(api, program, startup);
    if (prepared != 0)
        return prepared;

    imagora::ViewerWindow form(api, std::move(startup));
    form.start();
    form.show();
    if (!item.isEmpty()) {
        const int index = int(form.itemNames().indexOf(item));
        if (index < 0)
            std::fprintf(stderr, "no item %s in the record\n", qPrintable(item));
        else
            form.selectItem(index);
        auto *frames = form.findChild<QScrollBar *>("ScrollBarVideo");
        if (!frame.isEmpty() && frames && frames->isVisible())
            frames->setValue(frame.toInt());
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
