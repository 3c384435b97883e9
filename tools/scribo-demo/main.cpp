// scribo-demo [--out FOLDER]
//
// Opens the editors and lists the notifications on stdout. With --out it
// saves the report as RTF, prints it to PDF, takes screenshots of both
// windows into FOLDER and exits (0 when everything was written).
#include "demo_host.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    qsizetype out = arguments.indexOf(QStringLiteral("--out"));
    if ((out >= 0 && out + 1 >= arguments.size()) || arguments.size() > 3) {
        std::fprintf(stderr, "usage: scribo-demo [--out FOLDER]\n");
        return 2;
    }
    demo::Exports exports;
    if (!demo::bind(exports))
        return 1;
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
