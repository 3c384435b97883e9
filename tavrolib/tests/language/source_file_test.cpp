// Reading multi-language source files: languages, fallbacks, variants,
// categories, the language list, plain and keyed files.
#include "language_fixture.h"

#include "core/frame/hooks.h"
#include "language/state.h"

#include <map>

namespace {

using namespace tavro::test;

// Every source is read plain and with a key.
constexpr unsigned char kKeys[] = {0, 0x5A};

// One source written as demo.mls and loaded in `letter`, with the numbers whose texts are then
// checked.
struct LanguageCase {
    const char *what;
    std::vector<std::string> source;
    char letter;
    std::map<int32_t, std::string> texts;  // a missing text as its placeholder
};

TEST_F(LanguageTest, LinesOfTheCurrentLanguageAndItsFallbacks)
{
    // The language's own line beats an '@' line in either order, and a '+' line serves every
    // language. A repeated number keeps its last line. A closing quote is dropped so the spaces
    // before it stay, inner quotes stay, and a pair of quotes leaves one. An entry holding an
    // embedded newline gives a file with LF between lines and CR LF only at its end.
    const LanguageCase cases[] = {
        {"own language", {"00002CEHello", "00002EEHallo"}, 'C', {{2, "Hello"}}},
        {"own language", {"00002CEHello", "00002EEHallo"}, 'E', {{2, "Hallo"}}},
        {"fallback after own", {"00002CEVlastn\xED", "00002@ETitle"}, 'C', {{2, "Vlastn\xED"}}},
        {"fallback without own", {"00002CEVlastn\xED", "00002@ETitle"}, 'D', {{2, "Title"}}},
        {"own after fallback", {"00002@ETitle", "00002CEVlastn\xED"}, 'C', {{2, "Vlastn\xED"}}},
        {"every language", {"00002+EAll", "00003EEOnly"}, 'D', {{2, "All"}, {3, "#id0003"}}},
        {"repeated number", {"00002EEfirst", "00002EEsecond", "00003EEthird"}, 'E', {{2, "second"}, {3, "third"}}},
        {"quotes", {"00002EEkeep  \"", "00003EEsay \"hi\" now", "00004EE\"\"", "00005EE"}, 'E',
         {{2, "keep  "}, {3, "say \"hi\" now"}, {4, "\""}, {5, ""}}},
        {"Windows-1250", {"00002CE\x8A\xED\xF8ka \x9E\xE1" "ba", "00003CE\xC8\xE1st"}, 'C',
         {{2, "\x8A\xED\xF8ka \x9E\xE1" "ba"}, {3, "\xC8\xE1st"}}},
        {"LF line ends", {"00002EEone\n00003EEtwo"}, 'E', {{2, "one"}, {3, "two"}}},
    };
    // Each case rewrites demo.mls and reloads, once plain and once keyed with 0x5A, so both
    // readings must give the same texts.
    for (unsigned char key : kKeys) {
        for (const LanguageCase &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + c.letter + (key ? ", keyed" : ", plain"));
            writeMls(c.source, key);
            ASSERT_TRUE(load(c.letter));
            for (const auto &[number, text] : c.texts)
                EXPECT_EQ(tx(number), text) << number;
        }
    }
}

TEST_F(LanguageTest, VariantLines)
{
    // Prefixes before the number: '.' marks a line never loaded, 'V' or 'H' a line only for that
    // variant, '@' a line for every variant, and no prefix a line for all.
    writeMls({"00001EE[E] English", ".00002EEcomment", "V00003EEvee", "H00004EEaitch", "@00005EEevery variant",
              "00006EEplain", "V00007EEvee again"});
    struct Case {
        char variant;
        std::map<int32_t, std::string> texts;
    } cases[] = {
        {'V', {{2, "#id0002"}, {3, "vee"}, {4, "#id0004"}, {5, "every variant"}, {6, "plain"}, {7, "vee again"}}},
        {'H', {{2, "#id0002"}, {3, "#id0003"}, {4, "aitch"}, {5, "every variant"}, {6, "plain"}, {7, "#id0007"}}},
        {'@', {{2, "#id0002"}, {3, "vee"}, {4, "aitch"}, {5, "every variant"}, {6, "plain"}}},
    };
    for (const Case &c : cases) {
        // There is no load() call here: the language stays 'E' from SetUp and only the variant
        // changes. Variant '@' takes both the V and the H lines.
        ASSERT_TRUE(C07_TxInitEx(c.variant, 0, 0, nullptr)) << c.variant;
        for (const auto &[number, text] : c.texts)
            EXPECT_EQ(tx(number), text) << c.variant << " " << number;
    }
}

TEST_F(LanguageTest, CategoriesAndHeaderLength)
{
    // Here the sixth character is the language and the seventh is the category: a, x and c.
    writeMls({"00002Eafine", "00003Exother", "00004Ecsee"});
    // The category list "a-c" admits a through c, so the x line is left out; with no list, every
    // category loads.
    ASSERT_TRUE(C07_TxInitEx2('@', 0, "a-c", 0, 0, nullptr, 1, 0));
    EXPECT_EQ(tx(2), "fine");
    EXPECT_EQ(tx(3), "#id0003");
    EXPECT_EQ(tx(4), "see");
    ASSERT_TRUE(C07_TxInitEx('@', 0, 0, nullptr));  // no list: every category
    EXPECT_EQ(tx(3), "other");

    // The header length counts the digits plus the language and category letters: "0002EE" has 6
    // characters, and "000000012EE" has 11.
    writeMls({"0002EEfour digits", "000000012EEeleven"});
    ASSERT_TRUE(C07_TxInitEx2('@', 6, nullptr, 0, 0, nullptr, 1, 0));
    EXPECT_EQ(tx(2), "four digits");
    // The count is the highest loaded number plus one: 2 + 1 = 3.
    EXPECT_EQ(C07_GetMaxIndex(0), 3);  // the long header is no line of length 6
    ASSERT_TRUE(C07_TxInitEx2('@', 11, nullptr, 0, 0, nullptr, 1, 0));
    EXPECT_EQ(tx(12), "eleven");
}

TEST_F(LanguageTest, LanguageListAndALanguageMissingFromIt)
{
    writeMls({"00001CE[C] \xC8" "e\x9Atina", "00001EE[E] English", "00002CECzech", "00002EEEnglish",
              "00003@Eboth"});
    const std::string list = "[C] \xC8" "e\x9Atina\r\n[E] English";
    struct Case {
        char letter;
        const char *text2;
        int32_t selected;
    } cases[] = {{'C', "Czech", 0}, {'E', "English", 1}, {'D', "English", 0}};
    // A language missing from a non-empty list, D here, loads the E lines and selects index 0.
    for (const Case &c : cases) {
        ASSERT_TRUE(load(c.letter));
        EXPECT_EQ(tx(2), c.text2) << c.letter;
        EXPECT_EQ(tx(3), "both");
        EXPECT_EQ(C07_GetJazItemsStr(), list);
        EXPECT_EQ(C07_GetJazSelIndex(), c.selected) << c.letter;
        EXPECT_EQ(C07_GetJazyk(nullptr), c.letter);  // the language itself stays
    }

    // Without number 1 lines there is no list to miss the language from.
    writeMls({"00002CECzech", "00003@Eboth"});
    ASSERT_TRUE(load('D'));
    // Without a list, D gets no E lines: number 2 has only a C line, so it shows its placeholder.
    EXPECT_EQ(tx(2), "#id0002");
    EXPECT_EQ(tx(3), "both");
    EXPECT_STREQ(C07_GetJazItemsStr(), "");
}

TEST_F(LanguageTest, PlaceholdersCountsAndTheLastRequest)
{
    writeMls({"00002EEtwo", "00004EEfour"});
    ASSERT_TRUE(load('E'));
    EXPECT_TRUE(C07_TxGetReady());
    // Loaded numbers 2 and 4 give a count of 4 + 1 = 5.
    EXPECT_EQ(C07_GetMaxIndex(0), 5);
    // A placeholder is #id followed by the number in four characters, and a minus sign takes one
    // of them, so -1 becomes #id-001.
    EXPECT_EQ(tx(0), "#id0000");
    EXPECT_EQ(tx(3), "#id0003");
    EXPECT_EQ(tx(5), "#id0005");
    EXPECT_EQ(tx(-1), "#id-001");
    // A second argument of 0 gives an empty string instead of the placeholder, and table 10 or -1
    // gives an empty string too.
    EXPECT_STREQ(C07_Tx2(3, 0, 0), "");
    EXPECT_STREQ(C07_Tx2(2, 1, 10), "");
    EXPECT_STREQ(C07_Tx2(2, 1, -1), "");
    EXPECT_EQ(C07_GetMaxIndex(10), 0);
    // Table 10 is not valid and table 1 was never loaded, so neither is ready.
    EXPECT_FALSE(C07_TxGetReady2(10));
    EXPECT_FALSE(C07_TxGetReady2(1));

    // A request on the unloaded table 3 is still remembered with its number and table; C07_Tx asks
    // table 0 and updates both.
    C07_Tx2(4, 1, 3);
    int32_t table = -1;
    EXPECT_EQ(C07_GetLastTxIndex(&table), 4);
    EXPECT_EQ(table, 3);
    EXPECT_STREQ(C07_Tx(4), "four");
    EXPECT_EQ(C07_GetLastTxIndex(&table), 4);
    EXPECT_EQ(table, 0);
    // The frame hook reads the same table 0.
    EXPECT_EQ(tavro::hooks::languageText(2), "two");
    C07_TxInit(0, 0, nullptr);
    EXPECT_EQ(C07_GetLastTxIndex(nullptr), 0);  // loading forgets it
}

TEST_F(LanguageTest, ExportMarkerReplacesItsCategory)
{
    writeMls({"00002EEkept", "00003E-left out", "00004E-\"\""});
    // Lines in category '-' get the marker text instead of their own, even the line holding only
    // quotes.
    C07_SetLngExpMode('-', "-item-exclude-");
    ASSERT_TRUE(load('E'));
    EXPECT_EQ(tx(2), "kept");
    EXPECT_EQ(tx(3), "-item-exclude-");
    EXPECT_EQ(tx(4), "-item-exclude-");
    // Clearing the mode and reloading brings the source text back.
    C07_SetLngExpMode(0, nullptr);
    ASSERT_TRUE(load('E'));
    EXPECT_EQ(tx(3), "left out");
}

TEST_F(LanguageTest, FurtherTablesAndTheRememberedSource)
{
    writeMls({"00002EEprogram"});
    writeFile(app + "demo.abc", lines({"00002EEabc two"}));
    const std::string other = writeFile(R + "/other.txt", lines({"00002EEother two", "00009EEnine"}));
    ASSERT_TRUE(load('E'));
    // With 1, the name is an extension next to the program, demo.abc, loaded into table 4.
    ASSERT_TRUE(C07_TxInit2(0, 0, "abc", 1, 4));
    EXPECT_EQ(tx(2, 4), "abc two");
    ASSERT_TRUE(C07_TxInit2(0, 0, nullptr, 1, 5));  // "abc" is remembered
    EXPECT_EQ(tx(2, 5), "abc two");
    // With 0, the name is taken as a whole path, and table 0 keeps the program's text.
    ASSERT_TRUE(C07_TxInit2(0, 0, other.c_str(), 0, 6));
    EXPECT_EQ(tx(9, 6), "nine");
    EXPECT_EQ(tx(2), "program");
    // Table 10 is refused, as is a missing file, and the failed table stays not ready.
    EXPECT_FALSE(C07_TxInit2(0, 0, nullptr, 1, 10));
    EXPECT_FALSE(C07_TxInit2(0, 0, "missing", 1, 7));
    EXPECT_FALSE(C07_TxGetReady2(7));
}

TEST_F(LanguageTest, MadeTableFilledLater)
{
    const std::string file = writeFile(R + "/texts.mls", lines({"00002EEtwo", "00020EEtwenty"}));
    // Table 1 is made ready but empty; a zero in either of the first two arguments is refused.
    ASSERT_TRUE(C07_TxInit3(100, 3, nullptr, 0, 1, 0));
    EXPECT_TRUE(C07_TxGetReady2(1));
    EXPECT_EQ(C07_GetMaxIndex(1), 0);
    EXPECT_FALSE(C07_TxInit3(0, 3, nullptr, 0, 2, 0));
    EXPECT_FALSE(C07_TxInit3(100, 0, nullptr, 0, 2, 0));

    // Loading a file into the made table fills the numbers it has room for.
    ASSERT_TRUE(C07_TxLoadDecode2(file.c_str(), 1));
    EXPECT_EQ(tx(2, 1), "two");
    EXPECT_EQ(C07_GetMaxIndex(1), 21);  // 20 has no slot: it only counts
    EXPECT_EQ(tx(20, 1), "#id0020");
    EXPECT_FALSE(C07_TxLoadDecode2(nullptr, 1));  // empties the table
    EXPECT_EQ(tx(2, 1), "#id0002");
}

TEST_F(LanguageTest, TextsTooLongForTheGivenLength)
{
    writeMls({"00002EEshort", "00003EE" + std::string(100, 'x'), "00004EEend"});
    C07_SetJazyk('E', 0);
    // A length of 10 is passed, so the 100-character text is left out while the lines after it
    // still load.
    ASSERT_TRUE(C07_TxInit(10, 0, nullptr));
    EXPECT_EQ(tx(2), "short");
    EXPECT_EQ(tx(3), "#id0003");  // does not fit: left out
    EXPECT_EQ(tx(4), "end");
}

}  // namespace
