// Text in and out of an editor: RTF as other programs write it, plain text
// in the library's code page, lines, hidden text and item markers.
#include "document_text.h"
#include "host/host.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace scribo::test {
namespace {

using TextTest = HostTest;

class EditorRoundTrip : public HostTest, public ::testing::WithParamInterface<const char *> {};

// What the editor writes reads back to the same text and formats, and its
// own output is stable from the second round on.
TEST_P(EditorRoundTrip, WritesWhatItRead)
{
    EditorHandle editor = open();
    load(editor, fixture(GetParam()));
    QByteArray first = rtf(editor);
    EXPECT_EQ(api.RtfLength(editor, 1), first.size());
    load(editor, first);
    QByteArray second = rtf(editor);
    EXPECT_EQ(second, first);
    EXPECT_EQ(describe(*readDocument(second)), describe(*readDocument(first)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EditorRoundTrip, ::testing::Values("control.rtf", "writer.rtf", "items.rtf", "exchange.rtf"));

// The editor shows its own margins and writes its text font; the indents
// the document came with are written back as they were.
TEST_F(TextTest, LoadAppliesTheParagraphFormatAndTextFont)
{
    EditorHandle editor = open();
    api.SetEditor(editor, 4, 4, 0, 0);
    load(editor, fixture("control.rtf"));
    QTextBlockFormat shown = part<QTextEdit>(editor, "RichEditor")->document()->begin().blockFormat();
    EXPECT_EQ(shown.leftMargin(), 4);
    EXPECT_EQ(shown.rightMargin(), 4);
    QString described = describe(*readDocument(rtf(editor)));
    EXPECT_TRUE(described.startsWith("<li=1 ri=4>{11pt f=Courier New:N\u00e1lez: }{b 11pt f=Courier New:bez"))
        << described.toStdString();
    EXPECT_FALSE(described.contains("Arial"));
}

// A report from another word processor, loaded and saved without a change:
// what the editor shows in its own way (indents) and what it cannot show
// (header, footer, tab leaders) goes back out as it came in, the same on
// every later round; a table that begins the report gains no paragraph.
TEST_F(TextTest, ReportFromAnotherWordProcessorKeepsWhatTheEditorCannotShow)
{
    const QByteArray report =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Liberation Serif;}}\r\n"
        "{\\header\\pard\\plain\\qc Practice Dr. N\\'e1zev\\par}{\\footer\\pard\\plain\\qc Page 1\\par}\r\n"
        "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Test\\cell Result\\cell\\row\r\n"
        "\\pard\\li567\\fi-283\\tqr\\tldot\\tx9638 Leu\\tab 7,2 \\'d7 10{\\super 9}/l\\par\r\n"
        "\\pard\\pagebb Conclusion\\par}";
    EditorHandle editor = open();
    api.SetEditor(editor, 4, 4, 0, 0);
    load(editor, report);

    const QTextDocument &document = *part<QTextEdit>(editor, "RichEditor")->document();
    QTextBlock leu = document.findBlock(static_cast<int>(document.toPlainText().indexOf("Leu")));
    EXPECT_EQ(leu.blockFormat().leftMargin(), 4);
    EXPECT_EQ(leu.blockFormat().tabPositions().value(0).position, 9638 / 15.0);
    EXPECT_EQ(leu.blockFormat().tabPositions().value(0).type, QTextOption::RightTab);
    EXPECT_EQ(leu.next().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);

    QByteArray saved = rtf(editor);
    for (const char *part : {"{\\header\\pard\\plain\\qc Practice Dr. N\\'e1zev\\par}{\\footer\\pard\\plain\\qc Page 1\\par}\r\n"
                             "\\trowd",
                             "\\pard\\li567\\fi-283\\tqr\\tldot\\tx9638 Leu\\tab 7,2 \\'d7 10\\super 9\\nosupersub /l\\par",
                             "\\pard\\pagebb Conclusion"})
        EXPECT_TRUE(saved.contains(part)) << "missing " << part << " in\n" << saved.constData();
    EXPECT_EQ(readDocument(saved)->toPlainText(), readDocument(report)->toPlainText());
    EXPECT_EQ(describeTables(*readDocument(saved)), describeTables(*readDocument(report)));
    load(editor, saved);
    EXPECT_EQ(rtf(editor), saved);
}

// Every paragraph of a long document with differing paragraph formats
// takes the editor's indents and the text font and keeps its alignment.
TEST_F(TextTest, LoadFormatsEveryParagraphOfALongDocument)
{
    struct Paragraph {
        const char *rtf;
        Qt::Alignment alignment;
    };
    const Paragraph kinds[] = {
        {"\\pard\\qc\\li300\\ri600\\fi-200\\f1 centred", Qt::AlignHCenter},
        {"\\pard\\qr\\fi400 right", Qt::AlignRight},
        {"\\pard\\qj\\li150\\f1 justified \\f0 mixed", Qt::AlignJustify},
        {"\\pard plain", Qt::AlignLeft},
        {"\\pard\\li60\\ri60 in form", Qt::AlignLeft},
    };
    constexpr int kRounds = 40;
    QByteArray text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}{\\f1 Arial;}}";
    for (int round = 0; round < kRounds; ++round)
        for (const Paragraph &kind : kinds)
            text += QByteArray(kind.rtf) + " " + QByteArray::number(round) + "\\par\r\n";
    text += "}";

    EditorHandle editor = open();
    api.ShowEditor(editor, 0, 0, 600, 300, nullptr);
    api.SetEditor(editor, 4, 4, 0, 0);
    load(editor, text);

    const QTextDocument &document = *part<QTextEdit>(editor, "RichEditor")->document();
    ASSERT_EQ(document.blockCount(), kRounds * int(std::size(kinds)) + 1);
    int index = 0;
    for (QTextBlock block = document.begin(); block.next().isValid(); block = block.next(), ++index) {
        SCOPED_TRACE(block.text().toStdString());
        QTextBlockFormat format = block.blockFormat();
        EXPECT_EQ(format.alignment() & Qt::AlignHorizontal_Mask, kinds[index % std::size(kinds)].alignment);
        EXPECT_EQ(format.leftMargin(), 4);
        EXPECT_EQ(format.rightMargin(), 4);
        EXPECT_EQ(format.textIndent(), 0);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
    }
    EXPECT_EQ(api.RtfChanged(editor, 0), 0);
}

TEST_F(TextTest, PlainTextInTheLibrarysCodePage)
{
    EditorHandle editor = open();
    QByteArray czech("P\xf8\xedli\x9a \xbelu\x9dou\xe8k\xfd k\xf9\xf2\r\ndruh\xfd \x80", 29);
    EXPECT_EQ(load(editor, czech, false), czech.size());
    EXPECT_EQ(rtf(editor, false), czech);
    EXPECT_EQ(api.RtfLength(editor, 0), czech.size());
    QByteArray rich = rtf(editor);
    EXPECT_TRUE(rich.contains("P\\'f8\\'edli\\'9a")) << rich.constData();

    // Characters outside the code page come out as '?' in plain text.
    load(editor, "{\\rtf1 \\u937?x}");
    EXPECT_EQ(rtf(editor, false), "?x");
}

TEST_F(TextTest, CharacterSetChoosesTheRtfCodePage)
{
    EditorHandle editor = open();
    load(editor, "{\\rtf1 \\u1044?\\u269?}");
    EXPECT_TRUE(rtf(editor).contains("\\ansicpg1250\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset238 "));
    api.SetEditorCharSet(editor, 204);
    QByteArray cyrillic = rtf(editor);
    EXPECT_TRUE(cyrillic.contains("\\ansicpg1251") && cyrillic.contains("\\fcharset204")) << cyrillic.constData();
    EXPECT_TRUE(cyrillic.contains("\\'c4\\u269?")) << cyrillic.constData();
    EXPECT_EQ(rtf(editor, false), "?\xe8");  // plain text stays in the library's code page 1250
}

TEST_F(TextTest, TextWithAndWithoutHiddenParts)
{
    EditorHandle editor = open();
    load(editor, fixture("items.rtf"));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    int64_t size = api.GetTxtFromEditor(editor, &buffer, 0);
    EXPECT_EQ(size, data.size());
    EXPECT_EQ(data, "Plain line one\r\nright aligned \x9a\xe8\r\nName: value\r\n\r\n");
    buffer.buffer().clear();
    buffer.seek(0);
    api.GetTxtFromEditor(editor, &buffer, 1);
    EXPECT_EQ(data, "Plain line one\r\nright aligned \x9a\xe8\r\n<[8000]Name[8000]>: value\r\n\r\n");

    // The words \viewkind or \v in the RTF source are no hidden text.
    load(editor, "{\\rtf1\\viewkind4 keep \\\\v this}");
    buffer.buffer().clear();
    buffer.seek(0);
    api.GetTxtFromEditor(editor, &buffer, 0);
    EXPECT_EQ(data, "keep \\v this\r\n");
}

// A report with a table, opened and saved as the viewer does, keeps the
// table; as text a row is a line of its cells separated by tabs.
TEST_F(TextTest, TablesSurviveLoadingAndSaving)
{
    EditorHandle editor = open();
    api.SetEditor(editor, 4, 4, 10, 77);
    load(editor, kWordTable);
    QString tables = describeTables(*readDocument(kWordTable));
    QByteArray saved = rtf(editor);
    EXPECT_EQ(describeTables(*readDocument(saved)), tables);
    load(editor, saved);
    EXPECT_EQ(rtf(editor), saved);

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    api.GetTxtFromEditor(editor, &buffer, 1);
    EXPECT_EQ(data, "Before the table.\r\nTest\tResult\t\r\nH\xe9moglobin\t142\tg/l\r\n"
                    "\t4.8\t10^12/l second line\r\nAfter the table.\r\n\r\n");
    QStringList lines;
    api.GetStringsFromEditor(editor, &lines, 0);
    EXPECT_EQ(lines.value(2), QString::fromUtf8("H\u00e9moglobin\t142\tg/l"));

    // A table that begins the text begins its lines too.
    load(editor, "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard end}");
    api.GetStringsFromEditor(editor, &lines, 0);
    EXPECT_EQ(lines, (QStringList{"a\tb", "end"}));
}

TEST_F(TextTest, LinesWithAndWithoutItemMarkers)
{
    EditorHandle editor = open();
    load(editor, "first\r\n <[8000]Name[8000]>: value\r\n", false);
    QStringList lines{"stale"};
    EXPECT_EQ(api.GetStringsFromEditor(editor, &lines, 1), 7 + 28 + 2);
    EXPECT_EQ(lines, (QStringList{"first", " <[8000]Name[8000]>: value", ""}));
    EXPECT_EQ(api.GetStringsFromEditor(editor, &lines, 0), 7 + 14 + 2);
    EXPECT_EQ(lines, (QStringList{"first", " Name: value", ""}));
}

TEST_F(TextTest, WritesAtTheStreamsPosition)
{
    EditorHandle editor = open();
    load(editor, "abc", false);
    QByteArray data("0123456789");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(4);
    EXPECT_EQ(api.GetRtfFromEditor(editor, &buffer, 0), 3);
    EXPECT_EQ(data, "0123abc789");
}

TEST_F(TextTest, CheckedGdtItemsBecomeProtectedLinesAndExport)
{
    EditorHandle editor = open();
    load(editor, "Report", false);
    EXPECT_EQ(QByteArray(api.ExportGDT(editor)), "");

    QString items = settingsFile("EdGdt");
    QDir().mkpath(QFileInfo(items).absolutePath());
    QFile file(items);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ITEMS]\r\nCount=4\r\n[ITEM1]\r\nGDT=8000\r\nName=Satz\r\nCheck=1\r\n"
               "[ITEM2]\r\nGDT=\r\nName=no code\r\nCheck=1\r\n[ITEM3]\r\nGDT=3000\r\nName=unchecked\r\n"
               "[ITEM4]\r\nGDT=3101\r\nName=Jm\xe9no\r\nCheck=1\r\n");
    file.close();

    EXPECT_EQ(api.LoadProtectedItems(editor), 2);
    QString described = describe(*readDocument(rtf(editor)));
    EXPECT_TRUE(described.contains("{v p 11pt f=Courier New:<[8000]}{p 11pt f=Courier New:Satz}"
                                   "{v p 11pt f=Courier New:[8000]>}{p 11pt f=Courier New::}"))
        << described.toStdString();
    QStringList lines;
    api.GetStringsFromEditor(editor, &lines, 0);
    EXPECT_EQ(lines, (QStringList{"Report", " Satz:", QString::fromUtf8(" Jm\u00e9no:")}));
    EXPECT_EQ(QByteArray(api.ExportGDT(editor)), "\r\n <[8000]Satz[8000]>:\r\n <[3101]Jm\xe9no[3101]>:");
}

}  // namespace
}  // namespace scribo::test
