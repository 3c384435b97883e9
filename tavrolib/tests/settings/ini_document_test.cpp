/*
 * Checks the in-memory ini Document. Document::parse() reads text, and find() looks up a value by
 * section and key, ignoring case. set() changes or adds a value, and text() writes the document
 * back with CRLF line ends. forEach() visits values. Two free helpers are checked as well:
 * canStore() refuses what would not read back the same, and unquoted() strips one pair of quotes.
 */
#include "core/ini/document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tavro::ini::Document;

std::string valueOf(const Document &doc, const char *section, const char *key)
{
    const std::string *value = doc.find(section, key);
    return value ? *value : "<none>";
}

TEST(IniDocument, FindsValuesAsTheProfileFormatDefinesThem)
{
    // Lines before the first section hold no keys, and a lone \r ends a line. Names and values are
    // trimmed, and the first '=' splits a line, so "path" keeps "C:\a=b". The first of two equal
    // keys wins. A section header that repeats later, like [main], is hidden. Case folding also
    // covers Windows-1250 letters, so \xE8\xC1ST finds \xC8\xE1st.
    Document doc = Document::parse("top=ignored\n"
                                   "[Main]\r\n"
                                   "  Name = Kartex  \r\n"
                                   "; comment=not a key\r\n"
                                   "empty=\r"
                                   "path=C:\\a=b\n"
                                   "dup=first\n"
                                   "DUP=second\n"
                                   "[ Other ]\n"
                                   "x=1\n"
                                   "[main]\n"
                                   "late=hidden\n"
                                   "[\xC8\xE1st]\n"  // Windows-1250: Část
                                   "k=v\n");
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Main", "Name", "Kartex"},    {"MAIN", "name", "Kartex"},     {"Main", "empty", ""},
        {"Main", "path", "C:\\a=b"},   {"Main", "dup", "first"},       {"Main", "; comment", "<none>"},
        {"Other", "x", "1"},           {"Main", "late", "<none>"},     {"", "top", "<none>"},
        {"\xE8\xC1ST", "K", "v"},      {"Main", "missing", "<none>"},  {"Missing", "Name", "<none>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(valueOf(doc, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(IniDocument, BrokenLinesAreKeptButHoldNothing)
{
    // "[unterminated" does not open a section, so y stays in A. No line is lost, and text() gives
    // every line back with CRLF.
    Document doc = Document::parse("[A]\nx=1\n[unterminated\ny=2\nno equals sign\n=no key\n[B]\nz=3\n");
    EXPECT_EQ(valueOf(doc, "A", "x"), "1");
    EXPECT_EQ(valueOf(doc, "A", "y"), "2");  // still in section A
    EXPECT_EQ(valueOf(doc, "unterminated", "y"), "<none>");
    EXPECT_EQ(valueOf(doc, "A", "no equals sign"), "<none>");
    EXPECT_EQ(valueOf(doc, "B", "z"), "3");
    EXPECT_EQ(doc.text(), "[A]\r\nx=1\r\n[unterminated\r\ny=2\r\nno equals sign\r\n=no key\r\n[B]\r\nz=3\r\n");
}

TEST(IniDocument, SetChangesInPlaceAddsAfterTheLastKeyOrAtTheEnd)
{
    // A new key in [A] goes after x=1, before the blank line and the comment that belong to B. An
    // existing key keeps its spelling "Key" but loses its blanks. A section that is not there is
    // added at the end.
    Document doc = Document::parse("; head\n[A]\nx=1\n\n; about B\n[B]\nKey = old \n");
    doc.set("a", "y", "2");
    doc.set("b", "key", "new");
    doc.set("C", "z", "3");
    EXPECT_EQ(doc.text(), "; head\r\n[A]\r\nx=1\r\ny=2\r\n\r\n; about B\r\n[B]\r\nKey=new\r\n[C]\r\nz=3\r\n");
    EXPECT_EQ(valueOf(doc, "A", "Y"), "2");
    EXPECT_EQ(valueOf(doc, "c", "z"), "3");
}

TEST(IniDocument, HugeValuesSurvive)
{
    // A 3 MiB value must survive writing and parsing again, so no line length limit may cut it.
    std::string huge(3 * 1024 * 1024, 'v');
    Document doc;
    doc.set("S", "k", huge);
    Document again = Document::parse(doc.text());
    EXPECT_EQ(valueOf(again, "S", "k"), huge);
}

TEST(IniDocument, ForEachVisitsFirstOccurrencesInFileOrder)
{
    // The second b (written "B") and the repeated section [a] are skipped, so only first
    // occurrences are visited.
    Document doc = Document::parse("[A]\nb=1\na=2\nB=3\n[C]\nc=4\n[a]\nd=5\n");
    std::string seen;
    doc.forEach([&](const std::string &s, const std::string &k, const std::string &v) { seen += s + "." + k + "=" + v + ";"; });
    EXPECT_EQ(seen, "A.b=1;A.a=2;C.c=4;");
}

TEST(IniDocument, OnlyWhatReadsBackTheSameCanBeStored)
{
    // Brackets, ';' and '=' are fine in a value. A line break in a value, '=' in a key, an empty
    // key, a key starting with '[' or ';', and ']' or a line break in a section name are all
    // refused.
    EXPECT_TRUE(tavro::ini::canStore("S", "k", "any = value; with [brackets]"));
    EXPECT_FALSE(tavro::ini::canStore("S", "k", "two\r\nlines"));
    EXPECT_FALSE(tavro::ini::canStore("S", "k=v", "x"));
    EXPECT_FALSE(tavro::ini::canStore("S", "", "x"));
    EXPECT_FALSE(tavro::ini::canStore("S", "[k", "x"));
    EXPECT_FALSE(tavro::ini::canStore("S", ";k", "x"));
    EXPECT_FALSE(tavro::ini::canStore("S]x", "k", "x"));
    EXPECT_FALSE(tavro::ini::canStore("S\n[T", "k", "x"));
}

TEST(IniDocument, UnquotedRemovesOneMatchingPair)
{
    // Only a matching pair at both ends is removed. Mixed quotes and a single quote are kept, and
    // four quotes lose just the outer two.
    EXPECT_EQ(tavro::ini::unquoted("\"a b\""), "a b");
    EXPECT_EQ(tavro::ini::unquoted("'x'"), "x");
    EXPECT_EQ(tavro::ini::unquoted("\"x'"), "\"x'");
    EXPECT_EQ(tavro::ini::unquoted("\""), "\"");
    EXPECT_EQ(tavro::ini::unquoted("\"\"\"\""), "\"\"");
}

}  // namespace
