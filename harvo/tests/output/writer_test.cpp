// The report writer: its codes in both outputs, texts inside and outside
// preformatted text, escaping, and a buffer that never cuts text off.
#include "report_fixture.h"

#include "support/test_files.h"

namespace harvo::test {
namespace {

// The fixture adds nothing; written(), makeFile() and rootPath() come from HarvoTest.
class HarvoWriterTest : public HarvoTest {};

TEST_F(HarvoWriterTest, CodesInBothOutputs)
{
    // Each case pairs a sequence of writer calls with the exact HTML and plain-text output it must
    // give.
    struct Case {
        std::function<void(ReportWriter &)> write;
        std::string html, plain;
    };
    // The plain form draws the separator as 97 '=' signs; it draws every other code as nothing.
    const std::string rule = std::string(97, '=') + "\r\n";
    // Repeated on-codes and off-codes collapse, so two kPreOn and two kPreOff give a single
    // <pre></pre>. Two kItalicOn give a single <i>. Fonts open once per call, but extra kFontOff
    // codes close nothing. kPageEnd closes the open font, the page font, the body and the page. An
    // unknown code such as 999 writes nothing.
    const Case cases[] = {
        {[](ReportWriter &w) { w.separator(); }, "<hr>\r\n", rule},
        {[](ReportWriter &w) { w.code(kPreOn); w.code(kPreOn); w.code(kPreOff); w.code(kPreOff); },
         "<pre></pre>\r\n", ""},
        {[](ReportWriter &w) { w.bold("B"); w.code(kBoldOff); }, "<strong>B</strong>", "B"},
        {[](ReportWriter &w) { w.code(kItalicOn); w.code(kItalicOn); w.code(kItalicOff); }, "<i></i>", ""},
        {[](ReportWriter &w) { w.font(0x7F7F7F); w.font(0); w.code(kFontOff); w.code(kFontOff); },
         "<font color=\"#7f7f7f\"></font><font color=\"#000000\"></font>", ""},
        {[](ReportWriter &w) { w.raw("<A NAME=\"x\"></A>"); }, "<A NAME=\"x\"></A>", ""},
        {[](ReportWriter &w) { w.code(kPreOn); w.font(0x123456); w.code(kPageEnd); },
         "<pre><font color=\"#123456\"></pre></font></FONT>\r\n</BODY>\r\n</HTML>\r\n", ""},
        {[](ReportWriter &w) { w.code(999); }, "", ""},
    };
    // written() is called twice per case, so each form starts from an empty writer.
    for (const Case &c : cases) {
        EXPECT_EQ(written(true, c.write), c.html);
        EXPECT_EQ(written(false, c.write), c.plain);
    }
}

TEST_F(HarvoWriterTest, PageHeadCarriesTheTitle)
{
    const std::string head = written(true, [](ReportWriter &w) { w.code(kPageHead); });
    // The head opens the page; its last line opens the page-wide fixed font, so body text follows
    // inside it.
    EXPECT_EQ(head.substr(0, 14), "<HTML>\r\n<HEAD>");
    EXPECT_NE(head.find("<TITLE>Title</TITLE>\r\n"), std::string::npos);
    EXPECT_NE(head.find("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UNICODE\">\r\n"),
              std::string::npos);
    const std::string last = "<FONT FACE=\"Fixedsys\" SIZE=3 COLOR=\"#000000\">\r\n";
    EXPECT_EQ(head.substr(head.size() - last.size()), last);
}

TEST_F(HarvoWriterTest, TextsBreakOutsidePreformattedTextAndAreEscaped)
{
    // Outside preformatted text, CRLF becomes <br> plus CRLF and the characters <, > and & are
    // escaped; inside <pre> and in plain text, the text passes unchanged.
    EXPECT_EQ(written(true, [](ReportWriter &w) { w.text("a<b>&c\r\nd"); }), "a&lt;b&gt;&amp;c<br>\r\nd");
    EXPECT_EQ(written(true, [](ReportWriter &w) { w.code(kPreOn); w.text("a\r\nb"); }), "<pre>a\r\nb");
    EXPECT_EQ(written(false, [](ReportWriter &w) { w.text("a<b>\r\nc"); }), "a<b>\r\nc");
}

TEST_F(HarvoWriterTest, LongTextsAreKeptWhole)
{
    // 400 lines of 72 bytes make 28800 bytes, followed by one 25000-byte text, so the writer must
    // hold or flush far more than a small buffer without losing any byte.
    const std::string line = std::string(70, 'x') + "\r\n";
    std::string expected;
    const std::string text = written(false, [&](ReportWriter &w) {
        for (int i = 0; i < 400; ++i) {
            w.text(line);
            expected += line;
        }
        w.text(std::string(25000, 'y'));
    });
    EXPECT_EQ(text, expected + std::string(25000, 'y'));
}

TEST_F(HarvoWriterTest, FirstFlushReplacesTheWorkFileLaterOnesAppend)
{
    // The file starts with older content; the first flush must truncate it.
    const std::string file = makeFile("work.txt", "an earlier report");
    ReportWriter writer(false, file, "");
    writer.text("one ");
    ASSERT_TRUE(writer.flush());
    writer.text("two ");
    // A direct write first flushes the buffered "two ", so the order "one two three" is kept.
    ASSERT_TRUE(writer.writeDirect("three"));
    EXPECT_EQ(tavro::test::readFile(file), "one two three");
}

TEST_F(HarvoWriterTest, AfterTheConversionEveryFlushWritesUtf16)
{
    const std::string file = rootPath("work.txt");
    ReportWriter writer(false, file, "");
    writer.text("P\xF8\xEDli\x9A ");  // "Příliš " in Windows-1250
    // The first toWide rewrites the file as UTF-16; the second must return true without converting
    // it again.
    ASSERT_TRUE(writer.toWide());
    ASSERT_TRUE(writer.toWide()) << "a second conversion leaves the file as it is";
    writer.text("\x9Elu\x9Dou\xE8k\xFD");  // "žluťoučký"
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(readReport(file), "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD");
    // Skips the two-byte byte-order mark and checks the first three letters as little-endian
    // UTF-16 units.
    EXPECT_EQ(tavro::test::readFile(file).substr(2, 6), std::string("P\0\x59\x01\xED\0", 6));
}

// One writer serves both forms: the UTF-8 form converts the 8-bit text at
// every flush and direct write, takes the system's UTF-8 text as it is and
// has no conversion at its end.
TEST_F(HarvoWriterTest, TheUtf8FormWritesUtf8Throughout)
{
    const std::string file = rootPath("work.html");
    ReportWriter writer(true, file, "P\xF8\xEDli\x9A", TextForm::Utf8);
    writer.code(kPageHead);
    writer.text("\x9Elu\x9Dou\xE8k\xFD <k\xF9\xF2>\r\n");  // "žluťoučký <kůň>"
    ASSERT_TRUE(writer.writeDirect("\xFApln\xE1 "));           // "úplná "
    ASSERT_TRUE(writer.writeSystemText("Dvořák <Zpráva>"));
    // In the UTF-8 form toWide changes nothing, so the later 8-bit " \xE8" still arrives as UTF-8
    // after it.
    ASSERT_TRUE(writer.toWide());
    writer.text(" \xE8");
    ASSERT_TRUE(writer.flush());
    const std::string text = tavro::test::readFile(file);
    EXPECT_NE(text.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(text.find("<TITLE>Příliš</TITLE>"), std::string::npos);
    // The expected string shows the code page text converted, the CRLF turned into <br>, and the
    // system's UTF-8 text escaped but not re-encoded.
    EXPECT_NE(text.find("žluťoučký &lt;kůň&gt;<br>\r\núplná Dvořák &lt;Zpráva&gt; č"), std::string::npos) << text;
}

// Before the conversion the system's text goes in through the code page, so
// the converted file holds the same letters.
TEST_F(HarvoWriterTest, SystemTextBeforeTheConversionKeepsItsLetters)
{
    const std::string file = rootPath("work.txt");
    ReportWriter writer(false, file, "");
    ASSERT_TRUE(writer.writeSystemText("Dvořák "));
    ASSERT_TRUE(writer.toWide());
    ASSERT_TRUE(writer.writeSystemText("Čtečka"));
    // readReport turns the UTF-16 file back into code page bytes, so both system texts, before and
    // after the conversion, come back as the same Windows-1250 letters.
    EXPECT_EQ(readReport(file), "Dvo\xF8\xE1k \xC8te\xE8ka");
}

TEST_F(HarvoWriterTest, AWorkFileThatCannotBeWrittenFailsTheFlush)
{
    // The folders do not exist, so opening the work file fails at flush time, not when the writer
    // is made.
    ReportWriter writer(false, rootPath("missing/folder/work.txt"), "");
    writer.text("text");
    EXPECT_FALSE(writer.flush());
}

}  // namespace
}  // namespace harvo::test
