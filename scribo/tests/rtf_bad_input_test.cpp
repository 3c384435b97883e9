// Malformed RTF gives some document, never a crash, a hang or a huge
// allocation; what can be read is read.
#include "document_text.h"
#include "gui_application.h"

#include "rtf/document.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace scribo::test {
namespace {

// One malformed input, with a label for the test output and a substring that the document read
// from it must contain.
struct BadCase {
    const char *name;
    QByteArray rtf;
    // An empty string here only requires that reading returns, since every text contains the empty
    // string.
    const char *visible;  // text the document must contain
};

// GoogleTest prints a parameter through a PrintTo overload found beside its type, so failures show
// the case name instead of the input bytes, which can run to megabytes.
void PrintTo(const BadCase &c, std::ostream *out) { *out << c.name; }

class RtfBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(RtfBadInput, ReadsWhatItCan)
{
    // Reading must return a document for any input; when the substring is missing, the message
    // shows the whole plain text.
    auto document = readDocument(GetParam().rtf);
    EXPECT_TRUE(document->toPlainText().contains(QString::fromUtf8(GetParam().visible)))
        << document->toPlainText().toStdString();
}

QByteArray deepNesting()
{
    // About two million bytes: a million nested groups with "deep" in bold at the bottom. The
    // expected "adeep z" requires the text on both sides of the nesting to be read.
    return "{\\rtf1 a" + QByteArray(1000000, '{') + "\\b deep" + QByteArray(1000000, '}') + " z}";
}

QByteArray absurdDib()
{
    // A bitmap header that claims 2^31-1 by 2^31-1 pixels.
    return "{\\rtf1 p{\\pict\\dibitmap0 28000000ffffff7fffffff7f010018000000000000000000000000000000000000000000}q}";
}

QByteArray repeated(const QByteArray &part, int count)
{
    return part.repeated(count);
}

// Every row with boundaries of its own: more columns than a row may have.
QByteArray shiftedBoundaries()
{
    // Row 0 has bounds at 100 and 5000 and row 99 at 199 and 5099, giving 200 distinct boundaries
    // in all.
    QByteArray rtf = "{\\rtf1 ";
    for (int row = 0; row < 100; ++row)
        rtf += "\\trowd\\cellx" + QByteArray::number(100 + row) + "\\cellx" + QByteArray::number(5000 + row) +
               "\\intbl a\\cell b\\cell\\row";
    return rtf + " end}";
}

// Tables: cells without rows, rows without cells, boundaries out of order or past 32 bits, 100
// cells in one row (99 "x" cells and "last"), a 63-cell row over 2500 one-cell rows, merge flags
// with no first cell, and nested-table controls with an unclosed cell. Each case needs only the
// text after the damage.
INSTANTIATE_TEST_SUITE_P(
    Tables, RtfBadInput,
    ::testing::Values(BadCase{"CellsWithoutDefinitionsOrRow", "{\\rtf1 a\\cell b\\cell c}", "c"},
                      BadCase{"RowsWithoutCells", "{\\rtf1 \\row\\row\\trowd\\row\\trowd\\cellx9\\row x}", "x"},
                      BadCase{"BoundariesBackwardsAndHuge",
                              "{\\rtf1\\trowd\\trleft99999999999\\cellx5000\\cellx100\\cellx-99999999999"
                              "\\cellx99999999999\\intbl a\\cell b\\cell c\\cell d\\cell e\\cell\\row}",
                              "e"},
                      BadCase{"HundredCellsInARow", "{\\rtf1\\intbl " + repeated("x\\cell ", 99) + "last\\cell\\row}",
                              "last"},
                      BadCase{"ManyDifferentBoundaries", shiftedBoundaries(), "end"},
                      BadCase{"ThousandsOfRowsUnderAWideRow",
                              "{\\rtf1\\intbl " + repeated("c\\cell ", 63) + "\\row" + repeated("r\\cell\\row ", 2500) +
                                  "\\pard end}",
                              "end"},
                      BadCase{"MergesWithoutTheirFirst",
                              "{\\rtf1\\trowd\\clmrg\\clvmrg\\cellx100\\clmgf\\cellx200\\clvmgf\\clvmgf\\cellx300"
                              "\\intbl a\\cell b\\cell c\\cell\\row\\trowd\\clvmrg\\clmrg\\cellx300\\intbl d\\cell\\row}",
                              "d"},
                      BadCase{"NestedTablesAndUnclosedCell",
                              "{\\rtf1\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1"
                              "\\nestrow}{\\nonesttables n1 n2}\\itap1 outer\\cell\\row\\intbl open",
                              "open"},
                      BadCase{"BordersOutsideTables",
                              "{\\rtf1\\brdrs\\brdrw-5\\brdrcf99\\clbrdrt\\brdrdb\\clcbpat-1 text}", "text"}));

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBadInput,
    ::testing::Values(BadCase{"UnbalancedOpen", "{\\rtf1 {{{{open {\\b bold", "open bold"},
                      BadCase{"UnbalancedClose", "{\\rtf1 a}}}}}b", "a"},
                      BadCase{"MillionDeepNesting", deepNesting(), "adeep z"},
                      BadCase{"HugeBin", "{\\rtf1 a\\bin99999999999999 xyz", "a"},
                      BadCase{"NegativeBin", "{\\rtf1 a\\bin-5 b}", "ab"},
                      BadCase{"HugeUnicodeSkip", "{\\rtf1 x{\\uc99999999999\\u269 skipped} y}", "x\u010d y"},
                      BadCase{"UnicodeOutOfRange", "{\\rtf1 \\u99999999999?\\u-99999?a}", "a"},
                      BadCase{"BadHexEscapes", "{\\rtf1 a\\'zz b\\'4 c\\'}", "azz b c"},
                      BadCase{"NumbersPast32Bits", "{\\rtf1\\fs99999999999999999999 \\li-99999999999999 big}", "big"},
                      BadCase{"MissingFontAndColourIndexes", "{\\rtf1\\f77\\cf99\\deff5 text}", "text"},
                      BadCase{"NegativeIndexes", "{\\rtf1{\\colortbl ;}\\cf-1\\f-1 t}", "t"},
                      BadCase{"PictureWithAbsurdGoalSize",
                              "{\\rtf1 p{\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5 89504e470d0a}q}", "pq"},
                      BadCase{"PictureWithAbsurdBitmapSize", absurdDib(), "pq"},
                      BadCase{"OddHexDigitsInPicture", "{\\rtf1 {\\pict\\pngblip 8}r}", "r"},
                      BadCase{"LongControlWord", "{\\rtf1 \\" + QByteArray(100000, 'a') + " t}", "t"},
                      BadCase{"TruncatedControlWord", "{\\rtf1 t\\", "t"},
                      BadCase{"NulBytes", QByteArray("{\\rtf1 a\0b}", 11), "a"},
                      BadCase{"EmptyInput", "", ""}));

// Destinations: a 100000-byte shape property name with no end, shape result and value groups
// outside any shape, kept groups 3000 deep or never closed, \page inside a table, and 10000 tab
// stops. Outside a shape, \shprslt and \sv text is read as ordinary text ("abcd").
INSTANTIATE_TEST_SUITE_P(
    Destinations, RtfBadInput,
    ::testing::Values(BadCase{"ShapePropertyNameWithoutEnd",
                              "{\\rtf1 t{\\shp{\\*\\shpinst{\\sp{\\sn " + QByteArray(100000, 'p') + "}}}}", "t"},
                      BadCase{"ShapeResultOutsideAShape", "{\\rtf1 a{\\shprslt b}{\\sv {\\sn c}}d}", "abcd"},
                      BadCase{"PictureScaleAbsurd",
                              "{\\rtf1 p{\\pict\\pngblip\\picscalex-99999999999\\picscaley0 89504e47}q}", "pq"},
                      BadCase{"KeptGroupDeeperThanTheStack",
                              "{\\rtf1 a{\\header" + QByteArray(3000, '{') + "x" + QByteArray(3000, '}') + "} b}", "a b"},
                      BadCase{"KeptGroupWithoutEnd", "{\\rtf1 a{\\footer{\\*\\x " + QByteArray(1000, '{'), "a"},
                      BadCase{"PageBreaksEverywhere", "{\\rtf1 \\page\\page a\\page\\intbl b\\page\\cell\\row\\page}", "a"},
                      BadCase{"TabStopsPastTheLimit", "{\\rtf1" + QByteArray("\\tqr\\tldot\\tx-100").repeated(10000) + " t}",
                              "t"}));

}  // namespace
}  // namespace scribo::test
