// Writing and reading again: read(write(read(x))) reads as read(x) for the
// forms a rich-text control and word processors write, and the writer's
// own output is byte-stable after one round.
#include "document_text.h"
#include "gui_application.h"

#include "rtf/document.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <gtest/gtest.h>

namespace scribo::test {
namespace {

// Each parameter names a fixture file that fixture() loads.
class RtfRoundTrip : public ::testing::TestWithParam<const char *> {};

TEST_P(RtfRoundTrip, ReadsBackAsReadAndIsStable)
{
    QByteArray source = fixture(GetParam());
    // Stops the round when fixture() gives nothing, so a file that could not be loaded is not
    // taken as an empty document that round-trips trivially.
    ASSERT_FALSE(source.isEmpty());
    auto first = readDocument(source);
    QByteArray written = rtf::write(*first, 1250);
    auto second = readDocument(written);
    // The written bytes must read as the same description as the source did, so nothing the reader
    // keeps is lost in writing.
    EXPECT_EQ(describe(*second), describe(*first));
    // Writing the read-back document must give the very same bytes, which makes the writer's
    // output a fixed point after one round.
    EXPECT_EQ(rtf::write(*second, 1250), written);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfRoundTrip, ::testing::Values("control.rtf", "writer.rtf", "items.rtf", "exchange.rtf"));

TEST(RtfFixtures, ReadAsTheirWritersMeant)
{
    // In the rich-text control's fixture, every paragraph keeps its left indent of 1 and right
    // indent of 4, and each run keeps its size and font. Czech letters and the euro and omega
    // signs come through the document's code page, and the last paragraph is empty.
    EXPECT_EQ(describe(*readDocument(fixture("control.rtf"))),
              QString::fromUtf8("<li=1 ri=4>{11pt f=Courier New:Nález: }{b 11pt f=Courier New:bez patologického}"
                                "{11pt f=Courier New: nálezu.}|<li=1 ri=4>{i 11pt #ff0000 f=Courier New:Závěr:}"
                                "{11pt f=Courier New: }{u 11pt f=Courier New:kontrola}{11pt f=Courier New: za 3 "
                                "měsíce.}|<li=1 ri=4>{10pt #008000 f=Arial:€ 120,- Ω}|<li=1 ri=4>"));
    QString writer = describe(*readDocument(fixture("writer.rtf")));
    // Only the start and some pieces of the word processor's output are pinned, and the whole
    // description is printed when one of them fails.
    EXPECT_TRUE(writer.startsWith("<c>{b 16pt f=Times New Roman:Title}|<j li=567 fi=-283>")) << writer.toStdString();
    EXPECT_TRUE(writer.contains("{u #0000ff f=Times New Roman:a link}")) << writer.toStdString();
    EXPECT_TRUE(writer.contains(QString::fromUtf8("{f=Arial CE:číř}"))) << writer.toStdString();
    EXPECT_TRUE(writer.contains("|[0,0]{f=Times New Roman:A1}|[0,1]{f=Times New Roman:B1}|[1,0]{f=Times New Roman:A2}"
                                "|[1,1]{f=Times New Roman:B2}|{f=Times New Roman:end}|"))
        << writer.toStdString();
    // describeTables gives rows x columns, the row's left offset and gap, the cell widths in
    // twips, and each cell's position and text.
    EXPECT_EQ(describeTables(*readDocument(fixture("writer.rtf"))),
              "2x2 left=-108 gap=108 widths=2108,2000 0,0:A1 0,1:B1 1,0:A2 1,1:B2");
    // Header text, the author information and style names in the fixture must not reach the body
    // text.
    EXPECT_FALSE(writer.contains("Header") || writer.contains("Someone") || writer.contains("Normal"));
}

// A report as another word processor writes it, with a header and footer,
// a leading table with merged cells and shading, super- and subscripts, tab
// stops, indents, a shape picture and a page break: one round keeps it all,
// the header and footer as they were and no paragraph before the table.
TEST(RtfFixtures, ExchangedReportKeepsWhatItCarries)
{
    auto document = readDocument(fixture("exchange.rtf"));
    EXPECT_EQ(describe(*document), QString::fromUtf8(
                  "|[0,0]{b f=Liberation Serif:Vyšetření}|[0,1]{f=Liberation Serif:Výsledek}|[1,0]{f=Liberation Serif:Leu}"
                  "|[1,1]<r>{f=Liberation Serif:7,2 × 10}{sup f=Liberation Serif:9}{f=Liberation Serif:/l}"
                  "|[1,2]{#c00000 f=Liberation Serif:vysoké}|<li=567 ri=283 fi=-283 tabs=1134,r9638(.)>"
                  "{f=Liberation Serif:CO}{sub f=Liberation Serif:2}{f=Liberation Serif:\\t5,1 kPa}"
                  "|{f=Liberation Serif:Logo: }{image 24x12:[]}{f=Liberation Serif: }{i f=Liberation Serif:konec}"
                  "|<pb>{f=Liberation Serif:Závěr: kontrola za 3 měsíce.}|"));
    // "0,1+1x2" is the cell at row 0, column 1 spanning one row and two columns, which is why row
    // 0 has no "0,2". t= and b= are its top and bottom borders, and bg= is its shading.
    EXPECT_EQ(describeTables(*document), QString::fromUtf8("2x3 gap=108 widths=3000,3000,3000 0,0 t=10s b=10s bg=#d9d9d9:Vyšetření "
                                                    "0,1+1x2 t=10s:Výsledek 1,0:Leu 1,1:7,2 × 109/l 1,2:vysoké"));
    QByteArray written = rtf::write(*document, 1250);
    // The colour table holds 192,0,0 for the red text and 217,217,217 for the grey shading. The
    // header and footer follow with the page field, and \trowd comes right after the footer's
    // line, so no paragraph is written before the table. The whole written text is printed on
    // failure.
    EXPECT_TRUE(written.contains("{\\colortbl ;\\red192\\green0\\blue0;\\red217\\green217\\blue217;}\r\n"
                                 "{\\header\\pard\\plain \\s23\\qc\\tqc\\tx4819\\tqr\\tx9638 Ordinace Dr. N\\'e1zev"
                                 "\\tab\\tab Tel. 123\\par}{\\footer\\pard\\plain \\s24\\qc Strana {\\field"
                                 "{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\r\n\\trowd"))
        << written.toStdString();
}

TEST(RtfTables, ReadWithTheirStructure)
{
    auto document = readDocument(kWordTable);
    // "1,0+2x1" spans two rows, so row 2 has no "2,0"; "head=1" marks one header row. The border
    // entries give a width, a style letter and, for the right border of 1,2, a colour.
    EXPECT_EQ(describeTables(*document),
              QString::fromUtf8("3x3 left=-108 gap=108 head=1 widths=2988,2880,2880 "
                                "0,0 t=10s l=10s b=15d r=10s bg=#d9d9d9:Test 0,1+1x2 t=10s b=10s:Result "
                                "1,0+2x1 l=10.:Hémoglobin 1,1:142 1,2 r=20-#ff0000:g/l "
                                "2,1:4.8 2,2:10^12/l/second line"));
    QString text = describe(*document);
    // The body text around the table must stay outside it, before and after, and the right-aligned
    // paragraph must stay inside cell 1,1.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("{f=Times New Roman:Before the table.}|[0,0]{b f=Times New Roman:Test}|")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("|[1,1]<r>{f=Times New Roman:142}|"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("|{f=Times New Roman:After the table.}|"))) << text.toStdString();
}

// A cell merged over others holds their paragraphs with their formats,
// its own format when they are empty, the same in every round.
TEST(RtfTables, MergedCellsKeepTheirParagraphs)
{
    // Each case is the RTF after a fixed header with one font, and the description the reader must
    // give for it.
    struct Case {
        const char *rtf;
        const char *read;
    };
    const Case cases[] = {
        {"\\trowd\\clmgf\\cellx2880\\clmrg\\cellx5760\\clmrg\\clvmrg\\cellx2880\\cellx8640"
         "\\pard\\intbl\\cell\\qr a\\cell b\\par}",
         "|[0,0]<r>{f=Arial:a}|[0,0]<r>{f=Arial:b}|[0,0]<r>|[0,3]|<r>"},
        {"\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl\\qc\\cell\\pard\\intbl\\cell\\row"
         "\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl\\qr\\cell\\cell\\row"
         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\qj\\cell\\cell\\row\\pard}",
         "|[0,0]<c>|[1,0]<r>|[1,1]<r>|[2,1]<j>|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf);
        // The header is left open and the case closes it: each case string ends with the
        // document's closing brace.
        auto document = readDocument(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}") + c.rtf);
        EXPECT_EQ(describe(*document), c.read);
        QByteArray written = rtf::write(*document, 1250);
        auto again = readDocument(written);
        // Each case must read the same after one write and must write the same bytes after the
        // second read.
        EXPECT_EQ(describe(*again), describe(*document));
        EXPECT_EQ(rtf::write(*again, 1250), written);
    }
}

TEST(RtfTables, WrittenBackAsTables)
{
    auto first = readDocument(kWordTable);
    QByteArray written = rtf::write(*first, 1250);
    // The written form must carry row definitions and both merge kinds, \clvmgf for a vertical
    // merge and \clmrg for a horizontal one. It is printed on failure.
    EXPECT_TRUE(written.contains("\\trowd") && written.contains("\\clvmgf") && written.contains("\\clmrg"))
        << written.constData();
    auto second = readDocument(written);
    // The structure from describeTables, the text with its formats, and the written bytes are all
    // compared, since any one of them could differ while the others match.
    EXPECT_EQ(describeTables(*second), describeTables(*first));
    EXPECT_EQ(describe(*second), describe(*first));
    EXPECT_EQ(rtf::write(*second, 1250), written);
}

// A table as pasted HTML makes it: no fixed widths, the table's own
// border, and a table inside a cell, which is written as its paragraphs.
TEST(RtfTables, TablesOfOtherFormsAreWrittenToo)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("Pasted");
    QTextTableFormat format;
    format.setBorder(1);
    // One column has a percentage width and the other has no constraint, so no column carries a
    // width in twips of its own.
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 25), QTextLength()});
    QTextTable *table = cursor.insertTable(2, 2, format);
    table->cellAt(0, 0).firstCursorPosition().insertText("a");
    table->cellAt(0, 1).firstCursorPosition().insertText("b");
    QTextCursor inner = table->cellAt(1, 1).firstCursorPosition();
    inner.insertText("outer");
    QTextTable *nested = inner.insertTable(1, 2);
    nested->cellAt(0, 0).firstCursorPosition().insertText("n1");
    nested->cellAt(0, 1).firstCursorPosition().insertText("n2");

    QByteArray written = rtf::write(document, 1250);
    auto back = readDocument(written);
    // The table's single border comes back as a border on each side of every cell, 15 wide and
    // dark grey.
    QString border = " t=15s#808080 l=15s#808080 b=15s#808080 r=15s#808080";  // the table's own, dark grey
    // The nested table is not kept as a table: its cell texts "n1" and "n2" come back as
    // paragraphs after "outer" in cell 1,1.
    EXPECT_EQ(describeTables(*back), "2x2 widths=2250,4500 0,0" + border + ":a 0,1" + border + ":b 1,0" + border +
                                         ": 1,1" + border + ":outer/n1/n2/")
        << written.constData();
    // The form read back must be stable from then on: written, read and written again, it gives
    // the same bytes.
    EXPECT_EQ(rtf::write(*readDocument(rtf::write(*back, 1250)), 1250), rtf::write(*back, 1250));
}

TEST(RtfWriter, CharactersOutsideTheCodePageBecomeUnicode)
{
    QTextDocument document;
    QTextCursor(&document).insertText(QString::fromUtf8("ž€Ωx{\\}\t😀"));
    QByteArray rtf = rtf::write(document, 1250);
    EXPECT_TRUE(rtf.contains("\\'9e\\'80\\u937?x\\{\\\\\\}\\tab\\u-10179?\\u-8704?")) << rtf.constData();
    // The declared code page and the font charset must agree: \ansicpg1250 pairs with
    // \fcharset238.
    EXPECT_TRUE(rtf.contains("\\ansicpg1250") && rtf.contains("\\fcharset238"));
    // Reading the output must give back the same plain text, emoji included.
    EXPECT_EQ(readDocument(rtf)->toPlainText(), document.toPlainText());
}

// Found by fuzzing: font names with characters the code page lacks or
// control characters, and runs of nothing but control characters, once
// made the second round differ from the first.
TEST(RtfWriter, WhatRtfCannotCarryIsLeftOutTheSameEveryRound)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat odd;
    // The name holds a tab and a ';', which in RTF ends a font table entry.
    odd.setFontFamilies({QString::fromUtf8("Font\t\u0393;x")});
    // This run holds only control characters, which RTF cannot carry.
    cursor.insertText(QString::fromUtf8("\x01\x15"), odd);
    QTextCharFormat greek;
    greek.setFontFamilies({QString::fromUtf8("\u0393amma")});
    cursor.insertText("text", greek);
    cursor.insertText(QString::fromUtf8("\x02"), odd);

    QByteArray first = rtf::write(document, 1250);
    // The first font is not written at all. The Gamma font is the only entry, f0, and Γ, which
    // code page 1250 lacks, becomes "?".
    EXPECT_TRUE(first.contains("{\\f0\\fnil\\fcharset238 ?amma;}}")) << first.constData();
    EXPECT_FALSE(first.contains("Font"));
    auto back = readDocument(first);
    // The control characters of both odd runs are left out, so only "text" remains.
    EXPECT_EQ(back->toPlainText(), "text");
    // The second write must give the same bytes, so what was dropped stays dropped.
    EXPECT_EQ(rtf::write(*back, 1250), first);
    EXPECT_EQ(describe(*readDocument("{\\rtf1{\\fonttbl{\\f0 A\\u915?\\'e8\\tab B;}}\\f0 x}")),
              QString::fromUtf8("{f=A\u010dB:x}"));
}

TEST(RtfWriter, EverySupportedFormatSurvivesARound)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({"Arial"});
    // A fractional size must survive: 9.5 comes back as 9.5pt and not rounded.
    format.setFontPointSize(9.5);
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    format.setFontUnderline(true);
    format.setFontStrikeOut(true);
    format.setForeground(QColor(10, 20, 30));
    // These two properties come back as the v and p flags of the description.
    format.setProperty(rtf::kHiddenProperty, true);
    format.setProperty(rtf::kProtectedProperty, true);
    cursor.insertText("all", format);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignRight);
    // Margins are given in pixels and come back in twips at 15 per pixel: 20 gives li=300, 8 gives
    // ri=120 and the indent of -4 gives fi=-60.
    block.setLeftMargin(20);
    block.setRightMargin(8);
    block.setTextIndent(-4);
    cursor.insertBlock(block);
    QImage image(3, 5, QImage::Format_ARGB32);
    image.fill(Qt::green);
    document.addResource(QTextDocument::ImageResource, QUrl("picture"), image);
    QTextImageFormat picture;
    picture.setName("picture");
    // The size set on the image format, 6x10, must come back rather than the 3x5 size of the image
    // itself.
    picture.setWidth(6);
    picture.setHeight(10);
    cursor.insertImage(picture);
    cursor.insertText("end", QTextCharFormat());

    auto back = readDocument(rtf::write(document, 1250));
    QString described = describe(*back);
    // One more round must change nothing, so a format that is only partly kept would show up here.
    EXPECT_EQ(describe(*readDocument(rtf::write(*back, 1250))), described);
    EXPECT_TRUE(described.startsWith("{b i u s v p 9.5pt #0a141e f=Arial:all}|<r li=300 ri=120 fi=-60>"))
        << described.toStdString();
    EXPECT_TRUE(described.contains("{image 6x10:[]}") && described.endsWith("end}")) << described.toStdString();
}

}  // namespace
}  // namespace scribo::test
