/*
 * Free functions behind the print window: PDF file names, the printer list with the PDF printer
 * appended, and the two ways a job runs. runPrintJob sets the given printer to A4 portrait at
 * kPrintResolution, paints the pages with composePages while goOn allows, and gives the printer
 * back its own layout and resolution. printToPdf runs that on a temporary PDF printer and copies
 * the result into the target through QSaveFile, so the target is replaced only after a printed
 * job.
 */
#include "print/job.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace imagora {

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

// Copies the job's file into the target, which is replaced only on commit.
bool copyInto(QFile &from, QSaveFile &to)
{
    if (!from.open(QIODevice::ReadOnly))
        return false;
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kCopyChunk);
        // An empty read before the end, or a short write, fails the copy and leaves the target
        // uncommitted.
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

}  // namespace

QString pdfFileName(const QString &chosen)
{
    // An empty name stays empty so callers still read it as no file; "scan" becomes "scan.pdf",
    // and "scan.PDF" stays.
    if (chosen.isEmpty() || chosen.endsWith(".pdf", Qt::CaseInsensitive))
        return chosen;
    return chosen + ".pdf";
}

QString offeredPdfName(const QString &folder, const PrintHeader &header)
{
    // Without a valid record time today's date is used.
    const QDate day = header.recordTime.isValid() ? header.recordTime.date() : QDate::currentDate();
    // simplified() collapses runs of spaces in the name; with an empty name only the date is left
    // after trimmed().
    QString name = (header.name.simplified() + " " + day.toString(Qt::ISODate)).trimmed();
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = '_';
    return QDir(folder).filePath(name + ".pdf");
}

QString pdfPrinterName() { return QStringLiteral("PDF"); }

QStringList printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // A system printer with the same name is dropped, so "PDF" always means the file printer and
    // it always comes last.
    names.removeAll(pdfPrinterName());  // the file printer's name stays ours
    names << pdfPrinterName();
    return names;
}

QString defaultPrinterName()
{
    const QString system = QPrinterInfo::defaultPrinterName();
    if (!system.isEmpty() && system != pdfPrinterName())
        return system;
    // With no usable system default the first printer is taken, which is the PDF printer when
    // there are no system printers.
    return printerNames().first();
}

bool printerAnswers(const QString &name)
{
    // The PDF printer never answers; callers test for it separately.
    return name != pdfPrinterName() && !QPrinterInfo::printerInfo(name).isNull();
}

PrintResult runPrintJob(QPrinter &printer, const PrintContent &content, const QString &title,
                        const std::function<bool()> &goOn)
{
    // The printer's own layout and resolution are saved so that a printer kept between jobs gets
    // its set-up back at the end.
    const QPageLayout layout = printer.pageLayout();
    const int resolution = printer.resolution();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setResolution(kPrintResolution);
    printer.setDocName(title);

    PrintResult result;
    bool cancelled = false;
    // Records whether goOn refused, to tell a cancel from a page failure; without goOn the job
    // always goes on.
    const auto ask = [&] {
        cancelled = goOn && !goOn();
        return !cancelled;
    };
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.error = "the printer cannot start the job";
    } else if (!composePages(painter, printer, content, ask) || !ask()) {
        printer.abort();
        result.outcome = cancelled ? PrintOutcome::Cancelled : PrintOutcome::Failed;
        result.error = cancelled ? "cancelled" : "the printer cannot start a new page";
    } else if (!painter.end() || printer.printerState() == QPrinter::Error) {
        result.error = "the printer cannot finish the job";
    } else {
        result.outcome = PrintOutcome::Printed;
    }
    // Ends a painter still active after an abort, before the printer's settings are put back.
    if (painter.isActive())
        painter.end();
    printer.setPageLayout(layout);
    printer.setResolution(resolution);
    return result;
}

PrintResult printToPdf(const QString &file, const PrintContent &content, const QString &title,
                       const std::function<bool()> &goOn)
{
    QSaveFile target(file);
    // The target is opened before any printing, so an unwritable file fails at once.
    if (!target.open(QIODevice::WriteOnly))
        return {PrintOutcome::Failed, "cannot write " + file + ": " + target.errorString()};
    // The temporary file is opened and closed only to make its name; QTemporaryFile removes it
    // when it goes.
    QTemporaryFile job(QDir::tempPath() + "/imagora-print-XXXXXX.pdf");
    if (!job.open())
        return {PrintOutcome::Failed, "cannot create a temporary file: " + job.errorString()};
    job.close();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(job.fileName());
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintResult result = runPrintJob(printer, content, title, goOn);
    if (result.outcome != PrintOutcome::Printed)
        return result;
    // An uncommitted QSaveFile is discarded, so a failed job or copy leaves the old target as it
    // was.
    if (!copyInto(job, target) || !target.commit())
        return {PrintOutcome::Failed, "cannot write " + file + ": " + target.errorString()};
    return result;
}

}  // namespace imagora
