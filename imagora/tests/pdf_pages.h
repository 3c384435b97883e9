// Reading printed PDF files back with the poppler tools: the page count,
// the text of a page, a page as a picture, and where a colour lies on it.
#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace imagora::test {

inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString &file)
{
    for (const QString &line : runTool("pdfinfo", {file}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

inline QString pdfInfo(const QString &file) { return runTool("pdfinfo", {file}); }

// The text of page `page` (from 1).
inline QString pdfText(const QString &file, int page)
{
    return runTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", file, "-"});
}

// Page `page` at `dpi`, also kept as `png` (without its ".png").
inline QImage pdfPage(const QString &file, int page, int dpi, const QString &png)
{
    runTool("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                         "-png", "-singlefile", file, png});
    return QImage(png + ".png");
}

// The bounding box of the pixels within `tolerance` of `colour` per channel.
inline QRect colourBox(const QImage &page, QColor colour, int tolerance = 40)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

}  // namespace imagora::test
