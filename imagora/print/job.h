// Print jobs: the printers there are, and one job run on a printer with the
// page set-up it needs, the previous set-up given back afterwards.
//
// The printers are those of the print system plus a PDF printer that is
// always there, so a practice without a printer still gets its page. The
// PDF printer writes the job into a temporary file first and puts it in
// place as the chosen file only when the whole job was printed: a cancelled
// or failed job leaves no file and never an old one half overwritten.
#pragma once

#include "print/page.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace imagora {

// The name of the PDF printer in the printer list.
QString pdfPrinterName();
// The print system's printers, then the PDF printer.
QStringList printerNames();
// The print system's default printer, else its first, else the PDF printer.
QString defaultPrinterName();
// Whether `name` is a printer of the print system that answers a query.
bool printerAnswers(const QString &name);

enum class PrintOutcome { Printed, Cancelled, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Failed;
    QString error;  // why it failed
};

// The resolution a job prints at, in dots per inch.
constexpr int kPrintResolution = 600;

// One job on `printer`, named `title`: A4 portrait at kPrintResolution while
// it runs, the page layout and resolution as they were afterwards. `goOn` is
// asked after every page, the last one too, before the job is finished;
// false aborts the job. Widget-free: it may run on a thread of its own when
// nothing else uses `printer` and `content` meanwhile and the content's
// text printer is free of windows (recordText).
PrintResult runPrintJob(QPrinter &printer, const PrintContent &content, const QString &title,
                        const std::function<bool()> &goOn);

// The file a PDF job writes for the name `chosen`: with ".pdf" added unless
// it ends so (in any letter case). Empty stays empty (no job).
QString pdfFileName(const QString &chosen);
// The file offered for a PDF job in `folder`: the patient's name and the
// record's date, as "Novakova Jana 2026-12-13.pdf" (the date alone without
// a name); characters a file name cannot hold become "_".
QString offeredPdfName(const QString &folder, const PrintHeader &header);

// The same job on the PDF printer into `file` (the page without margins).
PrintResult printToPdf(const QString &file, const PrintContent &content, const QString &title,
                       const std::function<bool()> &goOn);

}  // namespace imagora
