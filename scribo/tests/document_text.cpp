/*
 * Renders a QTextDocument as compact strings that tests can compare. describe writes each
 * paragraph as its cell position, its paragraph format in angle brackets and runs of
 * same-formatted text in braces, joined by '|'. describeTables walks every frame depth first and
 * writes each table's size, format, column widths and cells. Lengths are given in twips through
 * rtf::kTwipsPerPixel. readDocument parses RTF bytes into a fresh document, kWordTable is a sample
 * RTF table, and fixture loads a file from the fixtures folder.
 */
#include "document_text.h"

#include "rtf/document.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>

#include <cmath>

namespace scribo::test {

namespace {

// Builds space-separated codes in a fixed order: b i u s v p, sup or sub, size, colour, family. A
// plain format gives an empty string, and an image gives only its size. For example, bold italic
// red 10 pt yields "b i 10pt #ff0000".
QString properties(const QTextCharFormat &format)
{
    if (format.isImageFormat()) {
        QTextImageFormat image = format.toImageFormat();
        return QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    }
    QStringList list;
    // Any weight from DemiBold upward counts as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        list << "b";
    if (format.fontItalic())
        list << "i";
    if (format.fontUnderline())
        list << "u";
    if (format.fontStrikeOut())
        list << "s";
    if (format.boolProperty(rtf::kHiddenProperty))
        list << "v";
    if (format.boolProperty(rtf::kProtectedProperty))
        list << "p";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        list << "sup";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        list << "sub";
    // A size of 0 means none is set, and 12 is left out, so only other sizes appear.
    if (format.fontPointSize() > 0 && format.fontPointSize() != 12)
        list << QString::number(format.fontPointSize()) + "pt";
    if (format.foreground().style() != Qt::NoBrush)
        list << format.foreground().color().name();
    // Only the first font family is shown.
    if (QString family = format.fontFamilies().toStringList().value(0); !family.isEmpty())
        list << "f=" + family;
    return list.join(' ');
}

// Returns an empty string for a default paragraph, else "<...>". Left alignment has no letter.
// Margins and indent appear only when they round to a nonzero number of twips.
QString blockFormat(const QTextBlockFormat &format)
{
    QStringList list;
    Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        list << "c";
    else if (alignment & Qt::AlignRight)
        list << "r";
    else if (alignment & Qt::AlignJustify)
        list << "j";
    // A value that rounds to 0 twips is left out, so tiny pixel remainders add nothing.
    auto twips = [&](const char *name, double pixels) {
        if (long value = std::lround(pixels * rtf::kTwipsPerPixel))
            list << QStringLiteral("%1=%2").arg(name).arg(value);
    };
    twips("li", format.leftMargin());
    twips("ri", format.rightMargin());
    twips("fi", format.textIndent());
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        list << "pb";
    QStringList tabs;
    // The leaders string runs parallel to the tab positions. A space, or no character at that
    // index, means the tab has no leader.
    QString leaders = format.stringProperty(rtf::kTabLeadersProperty);
    for (qsizetype i = 0; i < format.tabPositions().size(); ++i) {
        QTextOption::Tab tab = format.tabPositions()[i];
        // Left tabs get no letter. A right tab at 1440 twips with leader '.' prints as "r1440(.)".
        const char *kind = tab.type == QTextOption::RightTab       ? "r"
                           : tab.type == QTextOption::CenterTab    ? "c"
                           : tab.type == QTextOption::DelimiterTab ? "d"
                                                                   : "";
        QString text = kind + QString::number(std::lround(tab.position * rtf::kTwipsPerPixel));
        if (i < leaders.size() && leaders[i] != QLatin1Char(' '))
            text += "(" + leaders.mid(i, 1) + ")";
        tabs << text;
    }
    if (!tabs.isEmpty())
        list << "tabs=" + tabs.join(',');
    return list.isEmpty() ? QString() : "<" + list.join(' ') + ">";
}

// Gives "[row,column]" for a block inside a table and an empty string outside one.
QString cellOf(const QTextBlock &block)
{
    QTextTable *table = QTextCursor(block).currentTable();
    if (!table)
        return QString();
    // For a merged cell, cellAt returns the whole cell, so the row and column are those of its
    // top-left corner.
    QTextTableCell cell = table->cellAt(block.position());
    return QStringLiteral("[%1,%2]").arg(cell.row()).arg(cell.column());
}

long twips(double pixels)
{
    return std::lround(pixels * rtf::kTwipsPerPixel);
}

// Gives nothing for no border, else " side=widthkind". Solid prints as "s". A colour is added only
// when the brush is set and not black, so a red dashed 20-twip border reads " r=20-#ff0000".
QString border(const char *side, QTextFrameFormat::BorderStyle style, double width, const QBrush &brush)
{
    if (style == QTextFrameFormat::BorderStyle_None)
        return QString();
    const char *kind = style == QTextFrameFormat::BorderStyle_Double   ? "d"
                       : style == QTextFrameFormat::BorderStyle_Dotted ? "."
                       : style == QTextFrameFormat::BorderStyle_Dashed ? "-"
                                                                       : "s";
    QString text = QStringLiteral(" %1=%2%3").arg(side).arg(twips(width)).arg(kind);
    if (brush.style() != Qt::NoBrush && brush.color() != Qt::black)
        text += brush.color().name();
    return text;
}

// Writes "row,column", then "+RxC" when the cell spans more than one row or column, then its top,
// left, bottom and right borders and its background. After a colon come the cell's paragraphs
// joined by '/'.
QString describeCell(const QTextDocument &document, const QTextTableCell &cell)
{
    QString text = QStringLiteral("%1,%2").arg(cell.row()).arg(cell.column());
    if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
        text += QStringLiteral("+%1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    text += border("t", format.topBorderStyle(), format.topBorder(), format.topBorderBrush());
    text += border("l", format.leftBorderStyle(), format.leftBorder(), format.leftBorderBrush());
    text += border("b", format.bottomBorderStyle(), format.bottomBorder(), format.bottomBorderBrush());
    text += border("r", format.rightBorderStyle(), format.rightBorder(), format.rightBorderBrush());
    if (format.background().style() != Qt::NoBrush)
        text += " bg=" + format.background().color().name();
    QStringList paragraphs;
    // Takes every block from the cell's first position up to its last, so a cell with two
    // paragraphs yields "a/b".
    for (QTextBlock block = document.findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        paragraphs << block.text();
    return text + ":" + paragraphs.join('/');
}

// Tables found inside a table or any other frame are listed after their parent, because each child
// frame is searched after it is described.
void describeTables(const QTextDocument &document, const QTextFrame &frame, QStringList &tables)
{
    for (QTextFrame *child : frame.childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            QTextTableFormat format = table->format();
            QString text = QStringLiteral("%1x%2").arg(table->rows()).arg(table->columns());
            if (long left = twips(format.leftMargin()))
                text += QStringLiteral(" left=%1").arg(left);
            if (long gap = twips(format.cellPadding()))
                text += QStringLiteral(" gap=%1").arg(gap);
            if (format.headerRowCount())
                text += QStringLiteral(" head=%1").arg(format.headerRowCount());
            QStringList widths;
            for (const QTextLength &length : format.columnWidthConstraints())
                widths << QString::number(length.type() == QTextLength::FixedLength ? twips(length.rawValue()) : -1);
            text += " widths=" + widths.join(',');
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    QTextTableCell cell = table->cellAt(row, column);
                    // A merged cell is reached once for every grid position it covers. Only its
                    // top-left position is kept, so it is described once.
                    if (cell.row() == row && cell.column() == column)
                        text += " " + describeCell(document, cell);
                }
            tables << text;
        }
        describeTables(document, *child, tables);
    }
}

}  // namespace

// Tables are joined by '|'. A document without tables gives an empty string.
QString describeTables(const QTextDocument &document)
{
    QStringList tables;
    describeTables(document, *document.rootFrame(), tables);
    return tables.join('|');
}

QString describe(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = cellOf(block) + blockFormat(block.blockFormat());
        QString runProps, runText;
        // Closes the current run. A run without text is dropped, and a run with no properties is
        // written bare, without braces.
        auto endRun = [&] {
            if (!runText.isEmpty())
                line += runProps.isEmpty() ? runText : "{" + runProps + ":" + runText + "}";
            runText.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            QString props = properties(fragment.charFormat());
            // An image is written as "[]".
            QString text = fragment.charFormat().isImageFormat() ? QString("[]") : fragment.text();
            // Tabs and line separators are escaped, so each paragraph stays on one line of the
            // description.
            text.replace('\t', "\\t").replace(QChar(0x2028), "\\n");
            // Adjacent fragments with the same properties merge into one run.
            if (props != runProps)
                endRun();
            runProps = props;
            runText += text;
        }
        endRun();
        paragraphs << line;
    }
    return paragraphs.join('|');
}

std::unique_ptr<QTextDocument> readDocument(const QByteArray &bytes)
{
    auto document = std::make_unique<QTextDocument>();
    rtf::read(bytes, *document, 1250);
    return document;
}

// Three rows: a header row (\trhdr), the last two cells of the first row merged across (\clmgf,
// \clmrg) and the first column of rows two and three merged down (\clvmgf, \clvmrg). Cells have
// single, double, dotted and dashed borders, one shading colour and one border colour.
const char kWordTable[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red217\\green217\\blue217;}\r\n"
    "\\pard\\plain\\f0\\fs24 Before the table.\\par\r\n"
    "\\trowd\\trgaph108\\trleft-108\\trhdr\\trbrdrt\\brdrs\\brdrw10 "
    "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrdb\\brdrw15 \\clbrdrr\\brdrs\\brdrw10 "
    "\\clcbpat3\\cellx2880"
    "\\clmgf\\clbrdrt\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\cellx5760"
    "\\clmrg\\clbrdrt\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\cellx8640\r\n"
    "\\pard\\plain\\intbl\\f0\\fs24 {\\b Test}\\cell Result\\cell\\cell\\row\r\n"
    "\\trowd\\trgaph108\\trleft-108"
    "\\clvmgf\\clbrdrl\\brdrdot\\brdrw10 \\cellx2880"
    "\\cellx5760"
    "\\clbrdrr\\brdrdash\\brdrw20\\brdrcf2 \\cellx8640\r\n"
    "\\pard\\intbl H\\'e9moglobin\\cell\\pard\\intbl\\qr 142\\cell g/l\\cell\\row\r\n"
    "\\trowd\\trgaph108\\trleft-108\\clvmrg\\cellx2880\\cellx5760\\cellx8640\r\n"
    "\\pard\\intbl\\cell\\qr {\\i 4.8}\\cell 10^12/l\\par second line\\cell\\row\r\n"
    "\\pard After the table.\\par}\r\n";

// A file that cannot be opened gives an empty array, so a missing fixture reads as empty input.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(SCRIBO_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace scribo::test
