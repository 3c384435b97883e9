// RTF exchanged with other word processors: each construct as LibreOffice
// Writer and Word write it is read into the text engine's formats, written
// back in RTF that carries it, and read again to the same document.
#include "document_text.h"
#include "gui_application.h"

#include "rtf/document.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scribo::test {
namespace {

// Fills an image of the given size with one colour, saves it as PNG into memory and returns its
// hex digits, the form that \pngblip data takes in RTF.
QByteArray pngHex(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

// The opening of a document as each word processor writes it, up to its
// first paragraph.
const QByteArray kWriterStart =
    "{\\rtf1\\ansi\\deff4\\adeflang1025\r\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f4\\froman\\fprq2\\fcharset238 Liberation Serif"
    "{\\*\\falt Times New Roman};}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\r\n"
    "{\\stylesheet{\\s0\\snext0\\loch\\f4\\fs24\\lang1029 Normal;}}\r\n"
    "{\\*\\generator LibreOffice/7.3$Linux_X86_64}{\\info{\\creatim\\yr2024\\mo3\\dy1}}\\deftab709\r\n"
    "{\\*\\pgdsctbl\r\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838 Default Page Style;}}\r\n"
    "\\paperh16838\\paperw11906\\margl1134\\margr1134\\sectd\\sbknone\\pgndec\\sftnnar\r\n";
// Each case appends its body and the final closing brace to one of these openings; neither closes
// the \rtf1 group itself.
const QByteArray kWordStart =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1250\\uc1\\adeff31507\\deff0\r\n"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}{\\*\\defchp \\fs22\\lang1029}"
    "{\\*\\defpap \\ql \\li0\\ri0\\sa160\\sl259\\slmult1}\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\sa160\\sl259\\slmult1 \\fs22 \\snext0 Normal;}}"
    "{\\*\\rsidtbl \\rsid1}{\\mmathPr\\mmathFont34}{\\info{\\author Doctor}}\r\n"
    "\\paperw11906\\paperh16838\\margl1417\\margr1417{\\*\\wgrffmtfilter 2450}\\sectd \\ltrsect\r\n";

// One construct: its input, the expected describe() of what is read, fragments the written RTF
// must contain and, for table cases, the expected describeTables().
struct ExchangeCase {
    std::string name;
    QByteArray rtf;
    QString read;                     // describe() of the document read
    std::vector<QByteArray> written;  // parts of the RTF written back
    QString tables;                   // describeTables(), when not empty
};

// Names each case in GoogleTest output instead of its bytes.
void PrintTo(const ExchangeCase &c, std::ostream *out) { *out << c.name; }

class RtfExchange : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(RtfExchange, ReadShownWrittenAndReadAgain)
{
    const ExchangeCase &c = GetParam();
    // In the expected strings, runs appear as {format:text}, paragraph ends as "|", page breaks as
    // <pb>, cells as [row,col] and paragraph formats in angle brackets.
    auto document = readDocument(c.rtf);
    EXPECT_EQ(describe(*document), c.read);
    // Only table cases set tables. In WordRowBordersStandForTheCells the row borders become cell
    // borders: outer edges take the 20-twip \trbrdr values and inner edges the 10-twip \trbrdrh
    // and \trbrdrv. Cell 0,1 therefore reads t=20s l=10s b=10s r=20s, while cell 1,1 keeps its own
    // double bottom, b=30d.
    if (!c.tables.isEmpty()) {
        EXPECT_EQ(describeTables(*document), c.tables);
    }
    // Every write in this file passes 1250, so outputs stay byte-comparable.
    QByteArray written = rtf::write(*document, 1250);
    // Fragments are substring checks: each one pins the order of controls inside it and nothing
    // else. The two leading-table cases describe alike when read, and only their fragments tell
    // them apart: \trowd right after the opening's closing brace, versus an empty \pard\par kept
    // before it.
    for (const QByteArray &part : c.written)
        EXPECT_TRUE(written.contains(part)) << "missing " << part.toStdString() << " in\n" << written.toStdString();
    // Header, footer and unknown destination groups never show in describe(), yet must appear
    // verbatim in the written fragments, ahead of the body.
    auto again = readDocument(written);
    EXPECT_EQ(describe(*again), describe(*document));
    EXPECT_EQ(describeTables(*again), describeTables(*document));
    // Writing the reread document must give identical bytes: one round trip reaches a fixed point.
    EXPECT_EQ(rtf::write(*again, 1250), written);
}

// A shape is read as one picture. Its pib picture is used when it decodes, the 6 by 3 fillBlip is
// not used, and its \shprslt result is used when the pib picture does not decode. A shape that has
// both a pib picture and a result gives one image, not two. Of \shppict and \nonshppict, only the
// first is read.
std::vector<ExchangeCase> exchangeCases()
{
    // Expected sizes come from goal twips after scaling, at 15 twips per pixel. 300 by 150 gives
    // 20x10. Goal 600 at 50 percent is written as 300 and read as 20x20. 1125 at 120 percent and
    // 150 at 200 percent give 1350 and 300 twips, so 90x20. With no goal, the 8 by 8 pixels at 50
    // and 150 percent give 4x12, written as 60 and 180.
    const QByteArray picture = pngHex({8, 8});
    const QByteArray otherPicture = pngHex({6, 3});
    return {
        // ---- super- and subscript ----
        {"WriterSuperscript",
         kWriterStart + "\\pard\\plain \\s0\\ql\\loch\\f4\\fs24\\lang1029{\\rtlch \\ltrch\\loch\r\nLeu 7,2 \\u215\\'d7 10}"
                        "{\\super\\rtlch \\ltrch\\loch\r\n9}{\\rtlch \\ltrch\\loch\r\n/l}\r\n\\par }",
         QString::fromUtf8("{f=Liberation Serif:Leu 7,2 × 10}{sup f=Liberation Serif:9}{f=Liberation Serif:/l}|"),
         {"10\\super 9\\nosupersub /l"}, {}},
        {"WordSuperscriptSubscriptAndNoSuperSub",
         kWordStart + "\\pard\\plain \\ltrpar\\ql \\fs22 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 CO}"
                      "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\sub\\insrsid1 2}{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
                      "\\insrsid1  m\\super 3\\nosupersub  x}\\par }",
         QString::fromUtf8("{11pt f=Times New Roman:CO}{sub 11pt f=Times New Roman:2}{11pt f=Times New Roman: m}"
                           "{sup 11pt f=Times New Roman:3}{11pt f=Times New Roman: x}|"),
         {"\\sub 2\\nosupersub  m\\super 3\\nosupersub  x"}, {}},
        {"WordRaisedAndLoweredPositions",
         kWordStart + "\\pard\\plain a{\\up6 up}{\\dn4 down}{\\up0 level}\\par }",
         QString::fromUtf8("{f=Times New Roman:a}{sup f=Times New Roman:up}{sub f=Times New Roman:down}"
                           "{f=Times New Roman:level}|"),
         {"\\super up\\sub down\\nosupersub level"}, {}},

        // ---- pictures ----
        {"WriterShapeWithoutResult",
         kWriterStart + "\\pard\\plain Logo:{\\shp{\\*\\shpinst\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0\\shplid1025"
                        "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn wzDescription}{\\sv Logo}}{\\sp{\\sn fillBlip}{\\sv "
                        "{\\pict\\pngblip " + otherPicture + "}}}{\\sp{\\sn pib}{\\sv {\\pict\\picscalex100\\picscaley100"
                        "\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw212\\pich106\\picwgoal300\\pichgoal150\\pngblip\r\n" +
                        picture + "}}}}} end\\par }",
         QString::fromUtf8("{f=Liberation Serif:Logo:}{image 20x10:[]}{f=Liberation Serif: end}|"),
         {"\\picwgoal300\\pichgoal150"}, {}},
        {"WordShapeWithResult",
         kWordStart + "\\pard\\plain {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1500\\shpbottom750\\shpfhdr0"
                      "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal1500\\pichgoal750 " +
                      picture + "}}}}{\\shprslt\\par\\pard\\ql {\\pict\\pngblip\\picwgoal1500\\pichgoal750 " + picture +
                      "}\\par}}ECG\\par }",
         QString::fromUtf8("{image 100x50:[]}{f=Times New Roman:ECG}|"),
         {"\\picwgoal1500\\pichgoal750"}, {}},
        {"ShapeWhosePictureDoesNotDecodeShowsItsResult",
         kWordStart + "\\pard\\plain {\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\wmetafile8 0102}}}}"
                      "{\\shprslt{\\pict\\pngblip\\picwgoal150\\pichgoal150 " + picture + "}}}x\\par }",
         QString::fromUtf8("{image 10x10:[]}{f=Times New Roman:x}|"),
         {"\\pngblip"}, {}},
        {"WordShapePictureAndItsFallback",
         kWordStart + "\\pard\\plain a{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
                      "\\picscalex50\\picscaley50\\pngblip\\picwgoal600\\pichgoal600 " + picture +
                      "}}{\\nonshppict{\\pict\\picscalex50\\picscaley50\\wmetafile8\\picwgoal600\\pichgoal600 0102}}b\\par }",
         QString::fromUtf8("{f=Times New Roman:a}{image 20x20:[]}{f=Times New Roman:b}|"),
         {"\\picwgoal300\\pichgoal300"}, {}},
        {"WriterScaledPicture",
         kWriterStart + "\\pard\\plain {\\*\\shppict{\\pict\\picscalex120\\picscaley200\\piccropl0\\picw200\\pich100"
                        "\\picwgoal1125\\pichgoal150\\pngblip " + picture + "}}\\par }",
         QString::fromUtf8("{image 90x20:[]}|"),
         {"\\picwgoal1350\\pichgoal300\r\n"}, {}},
        {"ScaleWithoutGoalScalesThePixels",
         kWordStart + "\\pard\\plain {\\pict\\pngblip\\picscalex50\\picscaley150 " + picture + "}\\par }",
         QString::fromUtf8("{image 4x12:[]}|"), {"\\picwgoal60\\pichgoal180\r\n"}, {}},

        // ---- page breaks ----
        {"WriterPageBreakBefore",
         kWriterStart + "\\pard\\plain \\s0\\ql First page\\par \\pard\\plain \\s0\\ql\\pagebb Second page\\par }",
         QString::fromUtf8("{f=Liberation Serif:First page}|<pb>{f=Liberation Serif:Second page}|"),
         {"\\pard\\pagebb Second page"}, {}},
        {"WordPageBreakInsideAParagraph",
         kWordStart + "\\pard\\plain {\\insrsid1 First page}{\\insrsid1 \\page }{\\insrsid1 Second page}\\par }",
         QString::fromUtf8("{f=Times New Roman:First page}|<pb>{f=Times New Roman:Second page}|"),
         {"First page\\par\r\n\\pard\\pagebb Second page"}, {}},
        {"WordPageBreakAfterAParagraphEnd",
         kWordStart + "\\pard\\plain First\\par \\page \\pard\\plain Second\\par\\pard Third\\par }",
         QString::fromUtf8("{f=Times New Roman:First}|<pb>{f=Times New Roman:Second}|{f=Times New Roman:Third}|"),
         {"\\pard\\pagebb Second\\par\r\n\\pard Third"}, {}},

        // ---- tab stops and indents ----
        {"WriterTabStopsWithLeader",
         kWriterStart + "\\pard\\plain \\s0\\ql\\tx1134\\tqr\\tldot\\tx9638\\li567\\ri0\\lin567\\rin0\\fi-283 "
                        "Hemoglobin\\tab 142 g/l\\par }",
         QString::fromUtf8("<li=567 fi=-283 tabs=1134,r9638(.)>{f=Liberation Serif:Hemoglobin\\t142 g/l}|<li=567 fi=-283 tabs=1134,r9638(.)>"),
         {"\\pard\\li567\\fi-283\\tx1134\\tqr\\tldot\\tx9638 Hemoglobin\\tab 142 g/l"}, {}},
        {"WordCentreAndDecimalTabs",
         kWordStart + "\\pard\\plain \\ltrpar\\ql \\fi-360\\li720\\ri360\\tqc\\tx4536\\tqdec\\tlhyph\\tx7000"
                      "\\tb8000\\tx8500\\rin0\\lin720 a\\tab b\\tab 4.8\\tab c\\par }",
         QString::fromUtf8("<li=720 ri=360 fi=-360 tabs=c4536,d7000(-),8500>{f=Times New Roman:a\\tb\\t4.8\\tc}|<li=720 ri=360 fi=-360 tabs=c4536,d7000(-),8500>"),
         {"\\pard\\li720\\ri360\\fi-360\\tqc\\tx4536\\tqdec\\tlhyph\\tx7000\\tx8500 a"}, {}},

        // ---- a table that begins the document ----
        {"WriterLeadingTable",
         kWriterStart + "\\trowd\\trql\\trleft0\\ltrrow\\trpaddft3\\trpaddt0\\clbrdrt\\brdrs\\brdrw10\\cellx4819"
                        "\\clbrdrt\\brdrs\\brdrw10\\cellx9638\r\n\\pard\\plain \\s20\\intbl Test\\cell"
                        "\\pard\\plain \\s20\\intbl Result\\cell\\row\\pard\\plain \\s0 After\\par }",
         QString::fromUtf8("|[0,0]{f=Liberation Serif:Test}|[0,1]{f=Liberation Serif:Result}|"
                           "{f=Liberation Serif:After}|"),
         {"}\r\n\\trowd"}, "1x2 widths=4819,4819 0,0 t=10s:Test 0,1 t=10s:Result"},
        {"WordParagraphBeforeALeadingTableStays",
         kWordStart + "\\pard\\plain \\par\\trowd\\cellx4000\\pard\\intbl a\\cell\\row\\pard b\\par }",
         QString::fromUtf8("|[0,0]{f=Times New Roman:a}|{f=Times New Roman:b}|"), {"\\pard\\par\r\n\\trowd"},
         "1x1 widths=4000 0,0:a"},
        {"WordRowBordersStandForTheCells",
         kWordStart + "\\trowd\\trbrdrt\\brdrs\\brdrw20\\trbrdrl\\brdrs\\brdrw20\\trbrdrb\\brdrs\\brdrw20\\trbrdrr\\brdrs\\brdrw20"
                      "\\trbrdrh\\brdrs\\brdrw10\\trbrdrv\\brdrs\\brdrw10\\cellx3000"
                      "\\cellx6000\\pard\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\trbrdrt\\brdrs\\brdrw20\\trbrdrl\\brdrs\\brdrw20\\trbrdrb\\brdrs\\brdrw20\\trbrdrr\\brdrs\\brdrw20"
                      "\\trbrdrh\\brdrs\\brdrw10\\trbrdrv\\brdrs\\brdrw10\\cellx3000"
                      "\\clbrdrb\\brdrdb\\brdrw30\\cellx6000\\pard\\intbl c\\cell d\\cell\\row\\pard e\\par }",
         QString::fromUtf8("|[0,0]{f=Times New Roman:a}|[0,1]{f=Times New Roman:b}|[1,0]{f=Times New Roman:c}|"
                           "[1,1]{f=Times New Roman:d}|{f=Times New Roman:e}|"),
         {"\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx3000"},
         "2x2 widths=3000,3000 0,0 t=20s l=20s b=10s r=10s:a 0,1 t=20s l=10s b=10s r=20s:b "
         "1,0 t=10s l=20s b=20s r=10s:c 1,1 t=10s l=10s b=30d r=20s:d"},

        // ---- headers, footers and what else the editor cannot show ----
        {"WriterHeaderAndFooter",
         kWriterStart + "{\\*\\pgdscno0}{\\header\\pard\\plain \\s23\\qc{\\rtlch \\ltrch\\loch Practice Dr. N\\'e1zev}\\par}"
                        "{\\footer\\pard\\plain \\s24\\qc{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\r\n"
                        "\\pard\\plain Body\\par }",
         QString::fromUtf8("{f=Liberation Serif:Body}|"),
         {"{\\*\\pgdscno0}{\\header\\pard\\plain \\s23\\qc{\\rtlch \\ltrch\\loch Practice Dr. N\\'e1zev}\\par}"
          "{\\footer\\pard\\plain \\s24\\qc{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\r\n\\pard"}, {}},
        {"WordRightHeaderFirstFooterAndUnknownDestinations",
         kWordStart + "{\\headerr \\ltrpar \\pard\\plain \\s17\\tqc\\tx4536 {\\insrsid1 Lab}\\par }"
                      "{\\footerf \\pard\\plain Page one\\par }{\\*\\pnseclvl1\\pnucrm\\pnstart1{\\pntxta .}}\r\n"
                      "\\pard\\plain Result{\\*\\unknownmark hidden}\\par }",
         QString::fromUtf8("{f=Times New Roman:Result}|"),
         {"{\\*\\wgrffmtfilter 2450}{\\headerr \\ltrpar \\pard\\plain \\s17\\tqc\\tx4536 {\\insrsid1 Lab}\\par }"
          "{\\footerf \\pard\\plain Page one\\par }{\\*\\pnseclvl1\\pnucrm\\pnstart1{\\pntxta .}}"
          "{\\*\\unknownmark hidden}\r\n"}, {}},
    };
}

// Test names come from each case's name, which GoogleTest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Constructs, RtfExchange, ::testing::ValuesIn(exchangeCases()),
                         [](const ::testing::TestParamInfo<ExchangeCase> &info) { return info.param.name; });

// A page break on the document's empty last paragraph (one that RTF gives
// no text) would add an empty page: it is neither read nor written.
TEST(RtfPageBreaks, AnEmptyLastParagraphBeginsNoPage)
{
    // Three ways to put a break on an empty last paragraph: \pagebb after the last \par, \page at
    // the end, and \pagebb before a lone \'01 escape. Writing the reread output must give the same
    // bytes.
    for (const char *rtf : {"{\\rtf1 a\\par\\pagebb}", "{\\rtf1 a\\page}", "{\\rtf1 a\\par\\pagebb\\'01}"}) {
        SCOPED_TRACE(rtf);
        QByteArray written = rtf::write(*readDocument(rtf), 1250);
        EXPECT_FALSE(written.contains("pagebb")) << written.toStdString();
        EXPECT_EQ(rtf::write(*readDocument(written), 1250), written);
    }
}

// The writer's defaults are its own: the defaults of formats that another
// word processor wrote are not kept, the kept groups of a document read
// before do not reach the next one.
TEST(RtfKeptGroups, BelongToTheirDocument)
{
    // One QTextDocument is read twice, so the second read shows whether anything from the first is
    // carried over.
    QTextDocument document;
    rtf::read(kWordStart + "\\pard x\\par }", document, 1250);
    QByteArray written = rtf::write(document, 1250);
    // The opening's \defchp and \defpap defaults are dropped, while its \wgrffmtfilter group is
    // kept.
    EXPECT_FALSE(written.contains("defchp") || written.contains("defpap")) << written.toStdString();
    EXPECT_TRUE(written.contains("wgrffmtfilter")) << written.toStdString();
    // After a document without kept groups is read into the same QTextDocument, none of the first
    // document's groups is written.
    rtf::read("{\\rtf1 y}", document, 1250);
    EXPECT_FALSE(rtf::write(document, 1250).contains("wgrffmtfilter"));
}

// Kept groups are bounded: a header beyond the limit is skipped, the text
// after it is read.
TEST(RtfKeptGroups, AreBounded)
{
    // The header's content alone is kMaxKeptBytes long, so the whole group is longer than that;
    // the short footer after it must still be kept.
    QByteArray huge = "{\\rtf1{\\header " + QByteArray(rtf::kMaxKeptBytes, 'h') + "}{\\footer f}text}";
    auto document = readDocument(huge);
    EXPECT_EQ(document->toPlainText(), "text");
    QByteArray written = rtf::write(*document, 1250);
    EXPECT_FALSE(written.contains("\\header"));
    EXPECT_TRUE(written.contains("{\\footer f}"));
}

// A kept group nested deeper than the reader's stack is kept whole, and
// comes back the same from every round.
TEST(RtfKeptGroups, DeepGroupsAreKeptWhole)
{
    // 3000 levels of braces inside one header; the output must contain the header byte for byte
    // and must not change on a second round.
    QByteArray header = "{\\header" + QByteArray(3000, '{') + "x" + QByteArray(3000, '}') + "}";
    auto document = readDocument("{\\rtf1 a" + header + " b}");
    QByteArray written = rtf::write(*document, 1250);
    EXPECT_TRUE(written.contains(header));
    EXPECT_EQ(rtf::write(*readDocument(written), 1250), written);
}

// Only a group that a destination opens is kept: text before the word is
// the document's, and is not written a second time with the group.
TEST(RtfKeptGroups, OnlyGroupsADestinationOpens)
{
    // "{b\footerf z}" opens with text, so b is the document's and z is not; "{ \*\x y}" gives its
    // leading space but not y; "{\*\kept k}" opens with a destination and is kept. Together these
    // give the plain text "ab c".
    auto document = readDocument("{\\rtf1 a{b\\footerf z}{ \\*\\x y}{\\*\\kept k}c}");
    EXPECT_EQ(document->toPlainText(), "ab c");
    QByteArray written = rtf::write(*document, 1250);
    // The kept group is written on a line of its own, between the closing brace before it and the
    // body's first \pard.
    EXPECT_TRUE(written.contains("}\r\n{\\*\\kept k}\r\n\\pard")) << written.toStdString();
    auto again = readDocument(written);
    EXPECT_EQ(again->toPlainText(), "ab c");
    EXPECT_EQ(rtf::write(*again, 1250), written);
}

}  // namespace
}  // namespace scribo::test
