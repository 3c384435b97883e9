// What the reader makes of RTF as rich-text controls and word processors
// write it: one table of inputs and the documents they give.
#include "document_text.h"
#include "gui_application.h"

#include "rtf/document.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace scribo::test {
namespace {

// One row of the table: the name gtest shows, the RTF bytes given to readDocument, and the text
// describe() must give for the document read from them.
struct ReadCase {
    const char *name;
    const char *rtf;
    const char *expected;  // UTF-8
};

// gtest finds this overload by argument lookup, so a failing row is printed by its name and not as
// raw bytes.
void PrintTo(const ReadCase &c, std::ostream *out) { *out << c.name; }

class RtfRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfRead, GivesTheDocument)
{
    // The result of readDocument is dereferenced without a check, so a null document ends the test
    // with a crash rather than a mismatch. The expected text is UTF-8 and is turned into a QString
    // before the comparison.
    EXPECT_EQ(describe(*readDocument(GetParam().rtf)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfRead,
    ::testing::Values(
        ReadCase{"PlainTextWithoutRtfHeader", "Hello \x9a\r\nWorld\rend", "Hello š|World|end"},
        ReadCase{"CharacterToggles",
                 "{\\rtf1 \\b bold\\b0  \\i it\\i0  \\ul u\\ulnone  \\strike s\\strike0  n}",
                 "{b:bold} {i:it} {u:u} {s:s} n"},
        ReadCase{"GroupsRestoreTheirState", "{\\rtf1 a{\\b b{\\i c}d}e}", "a{b:b}{b i:c}{b:d}e"},
        ReadCase{"PlainResetsCharacterFormat", "{\\rtf1\\b\\i\\fs20 x\\plain y}", "{b i 10pt:x}y"},
        ReadCase{"ColourTableAndMissingIndex",
                 "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1 r\\cf2 b\\cf0 a\\cf9 z}",
                 "{#ff0000:r}{#0000ff:b}az"},
        ReadCase{"FontCharsetsChooseCodePages",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fcharset0 Times;}}"
                 "\\f0 \\'e8\\'ed\\f1 \\'e8\\f7 x}",
                 "{f=Arial:čí}{f=Times:èx}"},
        ReadCase{"FlatFontTableAndDefaultFont",
                 "{\\rtf1\\deff1{\\fonttbl\\f0\\fnil Alpha;\\f1\\fnil\\fcharset204 Beta;}\\'c4}",
                 "{f=Beta:Д}"},
        ReadCase{"AnsiCodePage", "{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'8a}", "šŠ"},
        ReadCase{"UnicodeWithFallbacks",
                 "{\\rtf1\\uc1\\u268?\\uc2\\u269\\'43\\'3fy\\uc0\\u270 z{\\uc5\\u271}?}",
                 "ČčyĎzď?"},
        ReadCase{"NegativeUnicodeAndSurrogates", "{\\rtf1\\u-3913?\\u-10179?\\u-8704?\\u-10179?x}",
                 "\uF0B7😀\uFFFDx"},
        ReadCase{"ParagraphFormats",
                 "{\\rtf1\\pard\\qc center\\par\\pard\\qr\\li720\\ri360\\fi-360 right\\par\\pard\\qj j\\par last}",
                 "<c>center|<r li=720 ri=360 fi=-360>right|<j>j|<j>last"},
        ReadCase{"ParagraphFormatsAreGroupScoped", "{\\rtf1{\\qc a\\par}b}", "<c>a|b"},
        ReadCase{"LineAndTab", "{\\rtf1 a\\tab b\\line c}", "a\\tb\\nc"},
        ReadCase{"SymbolsAndEscapes", "{\\rtf1\\ldblquote x\\rdblquote\\~\\emdash\\{\\}\\\\}",
                 "“x”\u00A0—{}\\"},
        ReadCase{"UnknownAndIgnorableGroupsSkipped",
                 "{\\rtf1{\\*\\unknown hidden{\\b deeper}}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}shown"
                 "\\unknownword more}",
                 "shownmore"},
        ReadCase{"FieldResultsOnly", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} after}",
                 "link after"},
        ReadCase{"TableCellsAndRows", "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row next}",
                 "|[0,0]a|[0,1]b|next"},
        ReadCase{"CellParagraphsKeepTheirFormats",
                 "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl\\qc a\\par\\qr b\\par\\qj\\cell\\pard\\intbl\\li300 c\\cell\\row}",
                 "|[0,0]<c>a|[0,0]<r>b|[0,0]<j>|[0,1]<li=300>c|<li=300>"},
        ReadCase{"HiddenAndProtected", "{\\rtf1 a\\v h\\v0 \\protect p\\protect0 }", "a{v:h}{p:p}"},
        ReadCase{"BinaryDataSkipped", "{\\rtf1 a{\\*\\blob\\bin3 }}}}b}", "ab"},
        ReadCase{"TextAfterTheLastGroupIgnored", "{\\rtf1 in}out", "in"},
        ReadCase{"EscapedLineEndIsParagraph", "{\\rtf1 a\\\nb}", "a|b"}));

// Gives the hex text of a red PNG of the given size, the form in which a \pict group carries its
// picture bytes.
QByteArray pngHex(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

// The picture types the reader inserts, and how a shape picture and its alternative yield one
// image.
TEST(RtfPictures, PngJpegAndDibPicturesAreInsertedOnce)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg, bmp;
    QBuffer jpegBuffer(&jpeg), bmpBuffer(&bmp);
    jpegBuffer.open(QIODevice::WriteOnly);
    bmpBuffer.open(QIODevice::WriteOnly);
    image.save(&jpegBuffer, "JPEG");
    image.save(&bmpBuffer, "BMP");
    // \picwgoal and \pichgoal are in twips: 300 by 150 read as 20x10 pixels, 15 per pixel, and 60
    // by 30 read as 4x2. Only the JPEG inside \shppict is inserted, and its \nonshppict
    // alternative is skipped. mid(14) drops the 14-byte BMP file header, so \dibitmap0 gets only
    // the device-independent bitmap.
    QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + pngHex({8, 8}) + "}b"
                     "{\\*\\shppict{\\pict\\jpegblip " + jpeg.toHex() + "}}{\\nonshppict{\\pict\\pngblip " +
                     pngHex({8, 8}) + "}}c{\\pict\\dibitmap0\\picwgoal60\\pichgoal30 " + bmp.mid(14).toHex() +
                     "}{\\pict\\wmetafile8 0102}d}";
    // The \wmetafile8 picture gives no image, so nothing stands between the third image and "d".
    EXPECT_EQ(describe(*readDocument(rtf)), "a{image 20x10:[]}b{image 4x2:[]}c{image 4x2:[]}d");
}

}  // namespace
}  // namespace scribo::test
