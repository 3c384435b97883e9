// scribo-demo [--out FOLDER]
//
// Opens the editors and lists the notifications on stdout. With --out it
// saves the report as RTF, prints it to PDF, takes screenshots of both
// windows into FOLDER and exits (0 when everything was written).
#include "demo_host.h"

#include "command_line.h"
#include "window_language.h"

#include <QApplication>
#include <QStringList>

#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    namespace cli = tavro::command_line;
    const cli::Program program{"scribo-demo",
                               "Usage: scribo-demo [--out FOLDER]\n"
                               "Opens the editors and lists their notifications. With --out it saves the\n"
                               "report as RTF, prints it to PDF, takes screenshots into FOLDER and exits.\n"
                               "\n"
                               "      --out FOLDER  write the outputs to FOLDER and exit\n"
                               "  -h, --help        show this help and exit\n"
                               "      --version     show the version and exit\n"};
    if (auto code = cli::answerHelpOrVersion(program, argc, argv))
        return *code;
    const bool outGiven = argc > 1 && std::strcmp(argv[1], "--out") == 0;
    if (argc > 1 && !outGiven)
        return cli::usageError(program, std::string("unknown argument ") + argv[1]);
    if (outGiven && argc != 3)
        return cli::usageError(program, argc < 3 ? "--out needs a FOLDER" : "too many arguments");
    if (!cli::haveDisplay())
        return cli::noDisplay(program);
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    qsizetype out = outGiven ? 1 : -1;
    demo::Exports exports;
    if (!demo::bind(exports))
        return 1;
    // Qt's own texts and the locale in the library's language, as the
    // editor's texts are.
    tavro::window_language::applyLanguage(exports.language);
    demo::HostWindow host(exports);
    if (!host.openEditors())
        return 1;
    if (out < 0)
        return app.exec();
    QCoreApplication::processEvents();
    bool written = host.writeOutputs(arguments.at(out + 1));
    QCoreApplication::processEvents();
    return written && host.notifications() > 0 ? 0 : 1;
}
