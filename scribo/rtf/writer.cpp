// The RTF writer: a header with the font and colour tables of what the
// document uses and the groups the reader kept, then each paragraph with its format and runs, writing only
// the properties that change from one run to the next, and each table row
// by row (\trowd, the cells' definitions, the cells' paragraphs, \row).
#include "rtf/codepage.h"
#include "rtf/document.h"
#include "rtf/picture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace scribo::rtf {

namespace {

// The width of the text that tables without fixed column widths share.
constexpr double kTableWidthTwips = 9000;

// The character properties the writer keeps; the reader's start state is
// the value-initialised one with font 0 and 24 half-points.
struct Run {
    // Index into fonts_. Every run's font is collected before the font table is written, so each
    // index matches a \f entry there.
    int font = 0;
    // 24 half-points is 12 points. Because current_ starts with this value, the first run writes
    // \fs only if its size differs from 12 points.
    int halfPoints = 24;
    // 0 is the empty first entry of the colour table (the automatic colour). colourIndex never
    // returns 0, so 0 here always means "no colour given".
    int colour = 0;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false, protect = false;
    // runOf sets this only for superscript and subscript, so any other alignment stays AlignNormal
    // and compares equal.
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;  // super, sub or normal
};

// Tab leaders by their character in kTabLeadersProperty.
struct Leader {
    // Compared with the character at the tab's index in the block's kTabLeadersProperty string.
    char16_t character;
    const char *word;
};
// A leader character that is not listed here writes no leader word for its tab.
constexpr Leader kLeaders[] = {
    {u'.', "tldot"}, {u'm', "tlmdot"}, {u'-', "tlhyph"}, {u'_', "tlul"}, {u't', "tlth"}, {u'=', "tleq"},
};

// Fonts and colours are first gathered into fonts_ and colours_, so the two tables can be written
// before the body. The body then writes the runs as differences from current_, and needSpace_
// decides whether literal text needs a separating blank after a control word.
class Writer {
public:
    // A code page that is not single-byte is replaced by 1252, so encode() always yields at most
    // one byte, written as \'hh.
    Writer(const QTextDocument &document, int codePage)
        : document_(document), page_(CodePage(codePage).singleByte() ? CodePage(codePage) : CodePage(1252))
    {
    }

    // Builds the whole output in out_. The steps must run in this order: collectTables fills the
    // lists that the font and colour tables write, and those tables come before the body that
    // refers to their indices.
    QByteArray run()
    {
        collectTables();
        out_ = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(page_.number()) + "\\deff0\\uc1";
        writeFontTable();
        writeColourTable();
        writeKeptGroups();
        writeFrame(*document_.rootFrame());
        out_ += "}\r\n";
        return out_;
    }

private:
    // The font name as the table holds it: bytes of the code page ('?' for
    // what the page lacks), no ';' or control characters, no outer blanks.
    QString familyOf(const QTextCharFormat &format) const
    {
        // Takes the first listed family, else the document's default font family.
        QString family = format.fontFamilies().toStringList().value(0);
        if (family.isEmpty())
            family = document_.defaultFont().family();
        // Removes ';' because it ends an entry in \fonttbl. For example, "Sans;Serif" becomes
        // "SansSerif".
        family.removeIf([](QChar c) { return c == QLatin1Char(';') || c.unicode() < 0x20; });
        for (QChar &c : family)
            if (c.unicode() >= 0x80 && page_.encode(c.unicode()) < 0)
                c = QLatin1Char('?');
        return family.trimmed();
    }

    // Linear search that appends a missing value. Indices never change once given, and a repeated
    // value always maps to its first index.
    static int indexOf(std::vector<QString> &list, const QString &value)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == value)
                return static_cast<int>(i);
        list.push_back(value);
        return static_cast<int>(list.size() - 1);
    }

    // Fragments that give no output (only characters RTF cannot carry, or
    // a picture that is missing) take no part in the tables and runs.
    bool writes(const QTextFragment &fragment) const
    {
        // A picture takes part only if the document holds an image for its name.
        if (fragment.charFormat().isImageFormat())
            return !imageOf(fragment.charFormat().toImageFormat()).isNull();
        const QString text = fragment.text();
        // True when the fragment has a tab or any character from U+0020 up, other than the object
        // replacement character. A fragment of only line feeds or other control characters writes
        // nothing.
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return (c.unicode() >= 0x20 || c == QLatin1Char('\t')) && c != QChar::ObjectReplacementCharacter;
        });
    }

    QImage imageOf(const QTextImageFormat &format) const
    {
        return document_.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    }

    void collectTables()
    {
        // Visits every block, including those inside table cells. runOf is called only so that it
        // registers the font and the colour; its result is dropped.
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (writes(it.fragment()))
                    runOf(it.fragment().charFormat());
        collectCellColours(*document_.rootFrame());
    }

    // The colours of the cells' borders and shading.
    void collectCellColours(const QTextFrame &frame)
    {
        // Recurses first, so tables at any depth are visited. Tables inside cells are then skipped
        // by isWritten, because their cells are written only as paragraphs.
        for (QTextFrame *child : frame.childFrames()) {
            collectCellColours(*child);
            auto *table = qobject_cast<QTextTable *>(child);
            if (!table || !isWritten(*table))
                continue;
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    // For a covered position cellAt gives the spanning cell, so that cell is
                    // visited more than once. indexOf keeps its colours from being added twice.
                    QTextTableCell cell = table->cellAt(row, column);
                    for (const Border &border : bordersOf(*table, cell))
                        if (border.colour)
                            colourIndex(*border.colour);
                    if (std::optional<QColor> shading = shadingOf(cell))
                        colourIndex(*shading);
                }
        }
    }

    // Adds 1 because entry 0 of the colour table is the empty automatic colour written first by
    // writeColourTable.
    int colourIndex(const QColor &colour) { return 1 + indexOf(colours_, colour.name()); }

    Run runOf(const QTextCharFormat &format)
    {
        Run run;
        run.font = indexOf(fonts_, familyOf(format));
        double points = format.fontPointSize() > 0 ? format.fontPointSize() : document_.defaultFont().pointSizeF();
        // Falls back to 12 points when neither the format nor the default font gives a size. For
        // example, 10.5 pt becomes 21 half-points, and 0.2 pt would round to 0, which is raised to
        // 1.
        run.halfPoints = std::max(1, static_cast<int>(std::lround((points > 0 ? points : 12) * 2)));
        // With no foreground brush, colour stays 0, which is written as \cf0.
        if (format.foreground().style() != Qt::NoBrush)
            run.colour = colourIndex(format.foreground().color());
        // DemiBold and any heavier weight count as bold.
        run.bold = format.fontWeight() >= QFont::DemiBold;
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strike = format.fontStrikeOut();
        run.hidden = format.boolProperty(kHiddenProperty);
        run.protect = format.boolProperty(kProtectedProperty);
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
            format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            run.vertical = format.verticalAlignment();
        return run;
    }

    void writeFontTable()
    {
        out_ += "{\\fonttbl";
        // Every font entry takes the charset that matches the writer's code page.
        int charset = charsetOfCodePage(page_.number());
        for (size_t i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset" +
                    QByteArray::number(charset) + " ";
            // The space above already ends \fcharset, so the name's first character must not add
            // another blank.
            needSpace_ = false;
            text(fonts_[i]);
            out_ += ";}";
        }
        out_ += "}\r\n";
    }

    void writeColourTable()
    {
        // The ';' right after \colortbl is the empty automatic entry, index 0.
        out_ += "{\\colortbl ;";
        for (const QString &name : colours_) {
            // Colours are kept by their "#rrggbb" names, so two colours that differ only in alpha
            // share an entry, and the alpha is not written.
            QColor colour(name);
            out_ += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
                    "\\blue" + QByteArray::number(colour.blue()) + ";";
        }
        out_ += "}\r\n";
        needSpace_ = false;
    }

    // The groups the reader kept (headers, footers, unknown destinations),
    // as they were read.
    void writeKeptGroups()
    {
        QByteArray kept =
            document_.resource(QTextDocument::UserResource, QUrl(QString::fromLatin1(kKeptGroupsResource))).toByteArray();
        if (kept.isEmpty())
            return;
        // The kept bytes are copied as they are, with no escaping or recoding.
        out_ += kept + "\r\n";
        needSpace_ = false;
    }

    // ---- paragraphs and tables ----

    // The paragraphs and tables of a frame in order; a paragraph ends with
    // \par when another paragraph or a table follows it, a table with its
    // last \row. The paragraphs of other frames are written in their place.
    void writeFrame(const QTextFrame &frame)
    {
        auto it = frame.begin();
        // The placeholder paragraph is skipped only at the start of the root frame, and only when
        // a table follows it.
        if (&frame == document_.rootFrame() && isLeadingPlace(it))
            ++it;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                auto *table = qobject_cast<QTextTable *>(child);
                // Any open paragraph gets its \par first, so the table rows start on a paragraph
                // of their own.
                if (table && isWritten(*table)) {
                    endParagraph();
                    writeTable(*table);
                } else {
                    // Frames that are not written as tables are flattened: their paragraphs and
                    // tables come out inline, in document order.
                    writeFrame(*child);
                }
                continue;
            }
            endParagraph();
            writeBlock(it.currentBlock(), false);
            // The \par is delayed until endParagraph, so the frame's last paragraph ends without
            // one.
            paragraphOpen_ = true;
        }
    }

    // The empty paragraph before a table that begins the document, which
    // only the text engine needs (rtf/document.h).
    static bool isLeadingPlace(QTextFrame::iterator it)
    {
        QTextBlock block = it.currentBlock();
        // A length of 1 is only the block separator, so the paragraph holds no text.
        if (!block.isValid() || block.length() > 1 || !block.blockFormat().boolProperty(kLeadingPlaceProperty))
            return false;
        ++it;
        return !it.atEnd() && qobject_cast<QTextTable *>(it.currentFrame());
    }

    void endParagraph()
    {
        if (!paragraphOpen_)
            return;
        word("par");
        out_ += "\r\n";
        needSpace_ = false;
        paragraphOpen_ = false;
    }

    // Tables inside table cells are written as the paragraphs of their cells.
    bool isWritten(const QTextTable &table) const
    {
        // A table with any table among its ancestors is nested and is written only as its cells'
        // paragraphs.
        for (QTextFrame *frame = table.parentFrame(); frame; frame = frame->parentFrame())
            if (qobject_cast<QTextTable *>(frame))
                return false;
        return table.rows() > 0 && table.columns() > 0;
    }

    void writeTable(const QTextTable &table)
    {
        QTextTableFormat format = table.format();
        std::vector<long> widths = columnWidths(table);
        long left = std::lround(format.leftMargin() * kTwipsPerPixel);
        for (int row = 0; row < table.rows(); ++row) {
            word("trowd");
            // The table's cell padding goes back out as \trgaph, in twips.
            word("trgaph", static_cast<int>(std::lround(format.cellPadding() * kTwipsPerPixel)));
            word("trleft", static_cast<int>(left));
            if (row < format.headerRowCount())
                word("trhdr");
            // \cellx gives each cell's right edge from the page, not its width. For example, with
            // left 0 and widths 3000 and 3000, the row writes \cellx3000 and \cellx6000.
            long right = left;
            for (int column = 0; column < table.columns(); ++column) {
                QTextTableCell cell = table.cellAt(row, column);
                // cellAt gives the spanning cell for covered positions. For a cell at row 0
                // spanning two rows, row 0 writes \clvmgf and row 1 writes \clvmrg, and columns
                // work the same way.
                if (cell.rowSpan() > 1)
                    word(cell.row() == row ? "clvmgf" : "clvmrg");
                if (cell.columnSpan() > 1)
                    word(cell.column() == column ? "clmgf" : "clmrg");
                writeBorders(table, cell);
                if (std::optional<QColor> shading = shadingOf(cell))
                    word("clcbpat", colourIndex(*shading));
                right += widths[static_cast<size_t>(column)];
                word("cellx", static_cast<int>(std::clamp<long>(right, INT_MIN, INT_MAX)));
            }
            out_ += "\r\n";
            needSpace_ = false;
            for (int column = 0; column < table.columns(); ++column) {
                QTextTableCell cell = table.cellAt(row, column);
                // Only the cell's own top-left position writes its text.
                if (cell.row() == row && cell.column() == column) {
                    writeCell(cell);
                } else {  // covered by the cell it is merged into
                    // A covered position still writes an empty paragraph and a \cell, so each row
                    // has as many \cell as \cellx.
                    word("pard");
                    word("intbl");
                }
                word("cell");
            }
            word("row");
            out_ += "\r\n";
            needSpace_ = false;
        }
    }

    // The columns' widths in twips: fixed widths as they are, the others
    // sharing the text width.
    std::vector<long> columnWidths(const QTextTable &table) const
    {
        QList<QTextLength> constraints = table.format().columnWidthConstraints();
        std::vector<long> widths;
        for (int column = 0; column < table.columns(); ++column) {
            QTextLength length = column < constraints.size() ? constraints[column] : QTextLength();
            // The default is an equal share of the text width. For example, 3 columns without
            // constraints get 3000 twips each, and a 50% constraint gets 4500.
            double twips = kTableWidthTwips / table.columns();
            if (length.type() == QTextLength::FixedLength)
                twips = length.rawValue() * kTwipsPerPixel;
            else if (length.type() == QTextLength::PercentageLength)
                twips = length.rawValue() * kTableWidthTwips / 100;
            // Rounded and raised to at least 1 twip, so \cellx always rises from one column to the
            // next.
            widths.push_back(std::max(1L, std::lround(twips)));
        }
        return widths;
    }

    // The paragraphs of a cell, tables inside it as their paragraphs.
    void writeCell(const QTextTableCell &cell)
    {
        bool first = true;
        // Walks the blocks from the cell's first position to its last. This includes the
        // paragraphs of any tables nested inside, which is how those tables are flattened.
        for (QTextBlock block = document_.findBlock(cell.firstPosition());
             block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
            // \par goes only between the cell's paragraphs; the last one is ended by the caller's
            // \cell.
            if (!first) {
                word("par");
                out_ += "\r\n";
                needSpace_ = false;
            }
            writeBlock(block, true);
            first = false;
        }
    }

    struct Border {
        // The control word of the side, written before the border's style words.
        const char *side;
        QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
        double width = 0;  // pixels
        std::optional<QColor> colour;
    };

    // The borders of a cell: its own, or else the table's border around it.
    static std::vector<Border> bordersOf(const QTextTable &table, const QTextTableCell &cell)
    {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        // Black is the colour of a border that names none.
        auto colourOf = [](const QBrush &brush) {
            // A black brush counts as no colour, so no \brdrcf is written for it; the table code
            // uses black for borders without a colour.
            bool given = brush.style() != Qt::NoBrush && brush.color() != Qt::black;
            return given ? std::optional<QColor>(brush.color()) : std::nullopt;
        };
        std::vector<Border> borders = {
            {"clbrdrt", format.topBorderStyle(), format.topBorder(), colourOf(format.topBorderBrush())},
            {"clbrdrl", format.leftBorderStyle(), format.leftBorder(), colourOf(format.leftBorderBrush())},
            {"clbrdrb", format.bottomBorderStyle(), format.bottomBorder(), colourOf(format.bottomBorderBrush())},
            {"clbrdrr", format.rightBorderStyle(), format.rightBorder(), colourOf(format.rightBorderBrush())},
        };
        QTextTableFormat tableFormat = table.format();
        // A cell that sets a style on any side uses only its own borders. Otherwise the table's
        // border, if it has one, is given to all four sides.
        bool own = format.hasProperty(QTextFormat::TableCellTopBorderStyle) ||
                   format.hasProperty(QTextFormat::TableCellLeftBorderStyle) ||
                   format.hasProperty(QTextFormat::TableCellBottomBorderStyle) ||
                   format.hasProperty(QTextFormat::TableCellRightBorderStyle);
        if (!own && tableFormat.border() > 0 && tableFormat.borderStyle() != QTextFrameFormat::BorderStyle_None)
            for (Border &border : borders) {
                border.style = tableFormat.borderStyle();
                border.width = tableFormat.border();
                border.colour = colourOf(tableFormat.borderBrush());
            }
        // Sides without a style are dropped, so nothing is written for them, and no colour is
        // collected for them.
        std::erase_if(borders, [](const Border &border) { return border.style == QTextFrameFormat::BorderStyle_None; });
        return borders;
    }

    static std::optional<QColor> shadingOf(const QTextTableCell &cell)
    {
        QBrush background = cell.format().background();
        // Any brush with a style counts as shading; only its colour is kept.
        return background.style() == Qt::NoBrush ? std::nullopt : std::optional<QColor>(background.color());
    }

    void writeBorders(const QTextTable &table, const QTextTableCell &cell)
    {
        for (const Border &border : bordersOf(table, cell)) {
            word(border.side);
            switch (border.style) {
            case QTextFrameFormat::BorderStyle_Double: word("brdrdb"); break;
            case QTextFrameFormat::BorderStyle_Dotted: word("brdrdot"); break;
            case QTextFrameFormat::BorderStyle_Dashed: word("brdrdash"); break;
            // Solid and every style not listed above are written as a single line.
            default: word("brdrs"); break;
            }
            // Width in twips, clamped to 0–1440.
            word("brdrw", static_cast<int>(std::clamp(std::lround(border.width * kTwipsPerPixel), 0L, 1440L)));
            if (border.colour)
                word("brdrcf", colourIndex(*border.colour));
        }
    }

    void writeBlock(const QTextBlock &block, bool inTable)
    {
        QTextBlockFormat format = block.blockFormat();
        // \pard resets the paragraph properties, so only values that differ from the defaults need
        // writing below. Character properties are not reset by it, which keeps current_ valid
        // across paragraphs.
        word("pard");
        if (inTable)
            word("intbl");
        // Center wins over right, and right over justify. Left alignment writes nothing, since it
        // is what \pard leaves.
        Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            word("qc");
        else if (alignment & Qt::AlignRight)
            word("qr");
        else if (alignment & Qt::AlignJustify)
            word("qj");
        writeIndents(format);
        // Skipped for an empty last paragraph, which isEmptyLast says the reader does not read as
        // starting a page.
        if ((format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !isEmptyLast(block))
            word("pagebb");
        writeTabs(format);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!writes(fragment))
                continue;
            QTextCharFormat charFormat = fragment.charFormat();
            // Only the properties that differ from the previous written run are emitted, including
            // runs across paragraph and cell boundaries.
            changeTo(runOf(charFormat));
            if (charFormat.isImageFormat())
                picture(charFormat.toImageFormat(), fragment.length());
            else
                text(fragment.text());
        }
    }

    // The indents as read where the paragraph has them (the editor shows
    // its own margins instead), else as shown.
    void writeIndents(const QTextBlockFormat &format)
    {
        // Kept indents replace the shown margins completely. A kept value of zero is not written.
        if (format.hasProperty(kKeptLeftIndentProperty)) {
            for (auto [name, property] : {std::pair{"li", kKeptLeftIndentProperty}, std::pair{"ri", kKeptRightIndentProperty},
                                          std::pair{"fi", kKeptFirstIndentProperty}})
                if (int value = format.intProperty(property))
                    word(name, value);
            return;
        }
        // Values that round to zero twips are not written, as after \pard they are already zero.
        twips("li", format.leftMargin());
        twips("ri", format.rightMargin());
        twips("fi", format.textIndent());
    }

    void writeTabs(const QTextBlockFormat &format)
    {
        QList<QTextOption::Tab> tabs = format.tabPositions();
        QString leaders = format.stringProperty(kTabLeadersProperty);
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            switch (tabs[i].type) {
            case QTextOption::RightTab: word("tqr"); break;
            case QTextOption::CenterTab: word("tqc"); break;
            case QTextOption::DelimiterTab: word("tqdec"); break;
            // A left tab needs only \tx, so it writes no type word.
            case QTextOption::LeftTab: break;
            }
            // Leader characters match tabs by index. A tab past the end of the string, or with an
            // unknown character, has no leader.
            if (i < leaders.size())
                for (const Leader &leader : kLeaders)
                    if (leaders[i] == QChar(leader.character))
                        word(leader.word);
            // Position in twips, clamped to 0 up to 2^24.
            word("tx", static_cast<int>(std::clamp(std::lround(tabs[i].position * kTwipsPerPixel), 0L, 1L << 24)));
        }
    }

    // The document's last paragraph when it writes no text: it begins no
    // page, as the reader reads it.
    bool isEmptyLast(const QTextBlock &block) const
    {
        // Only the document's last block can be the empty last paragraph.
        if (block != document_.lastBlock())
            return false;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (writes(it.fragment()))
                return false;
        return true;
    }

    void twips(const char *name, double pixels)
    {
        long value = std::lround(pixels * kTwipsPerPixel);
        if (value != 0)
            word(name, static_cast<int>(value));
    }

    void changeTo(const Run &run)
    {
        // A flag writes its on or off word only when it differs from current_.
        auto toggle = [this](bool now, bool before, const char *on, const char *off) {
            if (now != before)
                word(now ? on : off);
        };
        if (run.font != current_.font)
            word("f", run.font);
        if (run.halfPoints != current_.halfPoints)
            word("fs", run.halfPoints);
        if (run.colour != current_.colour)
            word("cf", run.colour);
        toggle(run.bold, current_.bold, "b", "b0");
        toggle(run.italic, current_.italic, "i", "i0");
        toggle(run.underline, current_.underline, "ul", "ulnone");
        toggle(run.strike, current_.strike, "strike", "strike0");
        toggle(run.hidden, current_.hidden, "v", "v0");
        toggle(run.protect, current_.protect, "protect", "protect0");
        if (run.vertical != current_.vertical)
            word(run.vertical == QTextCharFormat::AlignSuperScript ? "super"
                 : run.vertical == QTextCharFormat::AlignSubScript ? "sub"
                                                                   : "nosupersub");
        // current_ becomes the state that the output has now set, for the next comparison.
        current_ = run;
    }

    void picture(const QTextImageFormat &format, int count)
    {
        QImage image = imageOf(format);
        // The format's size wins; without it, the image's own pixel size is used.
        QSizeF size(format.width() > 0 ? format.width() : image.width(),
                    format.height() > 0 ? format.height() : image.height());
        // A fragment can hold several object characters with the same format, so the picture group
        // is written once for each.
        for (int i = 0; i < count; ++i)
            out_ += pictureGroup(image, size);
        // No separating blank is added before whatever follows the picture groups.
        needSpace_ = false;
    }

    void word(const char *name) { word(name, std::nullopt); }
    // Marks that a blank must separate the next literal text from this control word. A following
    // control word needs none, because its '\' ends the word.
    void word(const char *name, std::optional<int> value)
    {
        out_ += '\\';
        out_ += name;
        if (value)
            out_ += QByteArray::number(*value);
        needSpace_ = true;
    }

    void text(const QString &text)
    {
        for (QChar qc : text) {
            char16_t c = qc.unicode();
            if (c == u'\t') {
                word("tab");
            } else if (c == 0x2028) {
                word("line");
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                // These three would otherwise be read as RTF syntax, so they are escaped with '\'.
                raw(QByteArray("\\") + static_cast<char>(c));
            } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter) {
                continue;
            } else if (c < 0x80) {
                raw(QByteArray(1, static_cast<char>(c)));
            } else if (int byte = page_.encode(c); byte >= 0) {
                // The code-page byte as two hex digits, for example 0xe9 becomes \'e9.
                raw("\\'" + QByteArray::number(byte, 16).rightJustified(2, '0'));
            } else {
                out_ += "\\u" + QByteArray::number(c > 32767 ? c - 65536 : c) + "?";
                needSpace_ = false;
            }
        }
    }

    void raw(const QByteArray &bytes)
    {
        // Adds the blank that ends a preceding control word, so that the text is not read as part
        // of it.
        if (needSpace_)
            out_ += ' ';
        needSpace_ = false;
        out_ += bytes;
    }

    const QTextDocument &document_;
    CodePage page_;
    std::vector<QString> fonts_;
    std::vector<QString> colours_;
    // Starts as the reader's start state, so the first run writes only what differs from it.
    Run current_;
    bool needSpace_ = false;
    bool paragraphOpen_ = false;  // a paragraph was written and not yet ended
    QByteArray out_;
};

}  // namespace

// Makes a fresh Writer for each call, since fonts_, colours_, current_ and out_ build up during
// run().
QByteArray write(const QTextDocument &document, int codePage)
{
    return Writer(document, codePage).run();
}

}  // namespace scribo::rtf
