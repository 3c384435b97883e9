// What the text limits count, on documents without a window: the visual
// lines (wrapped lines, table rows, a leading table) and the length with
// paragraph ends as CR LF.
#include "gui_application.h"
#include "library/changes/limits.h"
#include "library/changes/visual_lines.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <functional>

namespace scribo::changes {
namespace {

// One case of the table below: how to fill a bare document, whether to narrow it so lines wrap,
// the visual lines expected and the length expected.
struct Measured {
    const char *name;
    std::function<void(QTextDocument &)> build;
    bool wrapped;    // laid out a little wider than "aaaa", else without wrapping
    QStringList lines;
    int64_t length;  // -1: not checked
};

// Inserts a table at the start of the document, sized by the number of rows in texts and the
// entries of its first row, then types each text at its cell's first position; texts must not be
// empty and every row needs as many entries as the first.
void cells(QTextDocument &document, const std::vector<std::vector<QString>> &texts)
{
    QTextCursor cursor(&document);
    QTextTable *table = cursor.insertTable(static_cast<int>(texts.size()), static_cast<int>(texts[0].size()));
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->columns(); ++column)
            table->cellAt(row, column).firstCursorPosition().insertText(texts[row][column]);
}

TEST(VisualLines, CountWhatTheLimitsCount)
{
    // Inserted inside text, QChar::ParagraphSeparator starts a new block. So in the first case the
    // counted length is 6 letters plus two paragraph ends at two characters each (CR LF), 10 in
    // all.
    const QChar paragraph = QChar::ParagraphSeparator;
    const Measured cases[] = {
        {"paragraphs, one line each, the last one empty",
         [&](QTextDocument &d) { QTextCursor(&d).insertText(QStringLiteral("one") + paragraph + "two" + paragraph); },
         false, {"one", "two", ""}, 6 + 2 * 2},
        {"a long paragraph, one line per wrapped line",
         [](QTextDocument &d) { QTextCursor(&d).insertText(QStringLiteral("aaaa bbbb cccc")); },
         true, {"aaaa ", "bbbb ", "cccc"}, 14},
        {"a table row, as many lines as its tallest cell",
         [&](QTextDocument &d) {
             // The second cell of the first row holds three paragraphs, so that row yields three
             // lines with cells joined by tabs. The empty last line is the empty paragraph that
             // follows the table.
             cells(d, {{"a", QStringLiteral("b") + paragraph + "c" + paragraph + "d"}, {"e", "f"}});
         },
         false, {"a\tb", "\tc", "\td", "e\tf", ""}, -1},
    };
    // A fixed-width font makes every letter equally wide, so a width of 1.5 times "aaaa" fits
    // "aaaa " but not "aaaa bbbb", and each space becomes a break.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const Measured &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        c.build(document);
        // Unwrapped cases keep the default text width, under which a paragraph is laid out as a
        // single line.
        if (c.wrapped)
            document.setTextWidth(QFontMetricsF(font).horizontalAdvance(QStringLiteral("aaaa")) * 1.5);
        EXPECT_EQ(visualLines(document), c.lines);
        if (c.length >= 0) {
            EXPECT_EQ(countedLength(document), c.length);
        }
    }
}

// One paragraph of three wrapped lines is over a limit of two lines.
TEST(VisualLines, WrappedLinesCountAgainstTheLineLimit)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextCursor(&document).insertText(QStringLiteral("aaaa bbbb cccc"));
    Limits limits{10, 2};
    // With no text width the paragraph is one line, within the limit. Once the width is set at 1.5
    // times "aaaa", the same text makes three lines, which exceeds it.
    EXPECT_FALSE(limits.exceeded(countedLength(document), visualLines(document)));
    document.setTextWidth(QFontMetricsF(font).horizontalAdvance(QStringLiteral("aaaa")) * 1.5);
    EXPECT_TRUE(limits.exceeded(countedLength(document), visualLines(document)));
}

}  // namespace
}  // namespace scribo::changes
