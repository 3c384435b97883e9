// Fuzzes the editor library's RTF reader and writer: whatever the input, it
// reads without a crash, what the writer makes of it reads back to the same
// text (as far as RTF can carry it), and the writer's own output is stable from the second round.
#include "rtf/document.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

// The text without what RTF cannot carry: control characters other than tab
// and line end, and object marks without a picture.
static QString carried(QString text)
{
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) ||
               c == QChar::ObjectReplacementCharacter;
    });
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    scribo::rtf::read(input, first, 1250);
    QByteArray written = scribo::rtf::write(first, 1250);
    QTextDocument second;
    scribo::rtf::read(written, second, 1250);
    if (carried(second.toPlainText()) != carried(first.toPlainText()))
        std::abort();
    if (scribo::rtf::write(second, 1250) != written)
        std::abort();
    return 0;
}
