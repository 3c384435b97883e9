// Malformed RTF gives some document, never a crash, a hang or a huge
// allocation; what can be read is read.
#include "document_text.h"
#include "gui_application.h"

#include "rtf/document.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace scribo::test {
namespace {

struct BadCase {
    const char *name;
    QByteArray rtf;
    const char *visible;  // text the document must contain
};

void PrintTo(const BadCase &c, std::ostream *out) { *out << c.name; }

class RtfBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(RtfBadInput, ReadsWhatItCan)
{
    auto document = readDocument(GetParam().rtf);
    EXPECT_TRUE(document->toPlainText().contains(QString::fromUtf8(GetParam().visible)))
        << document->toPlainText().toStdString();
}

QByteArray deepNesting()
{
    return "{\\rtf1 a" + QByteArray(1000000, '{') + "\\b deep" + QByteArray(1000000, '}') + " z}";
}

QByteArray absurdDib()
{
    // A bitmap header that claims 2^31-1 by 2^31-1 pixels.
    return "{\\rtf1 p{\\pict\\dibitmap0 28000000ffffff7fffffff7f010018000000000000000000000000000000000000000000}q}";
}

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

}  // namespace
}  // namespace scribo::test
