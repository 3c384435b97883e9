// Language files: texts laid over the source texts, the language list, the
// folder they are found in, plug-in installation and descriptions.
#include "language_fixture.h"

#include "language/state.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"

namespace {

using namespace tavro::test;

// Source lines read as a five-digit number, a language letter and a category letter before the
// text. Number 1 lines give the language list entries, and number 5 exists only under '@', which
// serves any language that has no line of its own.
const std::vector<std::string> kSource = {"00001CE[C] \xC8" "e\x9Atina", "00001EE[E] English", "00002CEdva",
                                          "00002EEtwo", "00003EEthree", "00004EEfour", "00005@Efive"};

TEST_F(LanguageTest, LanguageFileTextsReplaceTheSourceTexts)
{
    writeMls(kSource);
    // Dictionary keys carry a prefix before the number: 'x' applies to every variant, while '@' or
    // 'V' applies only to that variant. The older [Dictionary] section still counts where
    // [LngDictionary] has nothing.
    writeFile(app + "demo#E.lng", "[LngInfo]\r\nMyCopyright=Translated by A\r\n"
                                  "[LngMenu]\r\nItemText=[E] English\r\n"
                                  "[LngDictionary]\r\nx00002=two from lng\r\n@00003=three of variant @\r\n"
                                  "x00003=three of all\r\nV00004=four of V\r\n"
                                  "[Dictionary]\r\nx00004=four old\r\nx00099=beyond the count\r\n");
    // For '@', number 3 takes the '@' key even though the x key follows it, 4 comes from
    // [Dictionary], 5 stays the source text, and 99 lies past the source's count, so it shows the
    // placeholder. For 'V', 3 has only the x key, and 4 takes the V key over [Dictionary].
    struct Case {
        char variant;
        std::map<int32_t, std::string> texts;
    } cases[] = {
        {'@', {{2, "two from lng"}, {3, "three of variant @"}, {4, "four old"}, {5, "five"}, {99, "#id0099"}}},
        {'V', {{2, "two from lng"}, {3, "three of all"}, {4, "four of V"}}},
    };
    for (const Case &c : cases) {
        C07_SetJazyk('E', 0);
        // C07_TxInitEx takes the variant letter first; the current letter 'E' picks demo#E.lng.
        ASSERT_TRUE(C07_TxInitEx(c.variant, 0, 0, nullptr));
        for (const auto &[number, text] : c.texts)
            EXPECT_EQ(tx(number), text) << c.variant << " " << number;
        // MyCopyright from [LngInfo] is reported for either variant.
        EXPECT_STREQ(C07_TxGetPgCopyright(), "Translated by A");
    }

    ASSERT_TRUE(load('C'));  // no Czech language file: the source texts stay
    EXPECT_EQ(tx(2), "dva");
    EXPECT_STREQ(C07_TxGetPgCopyright(), "");
    EXPECT_STREQ(C07_GetJazItemsStr(), "[C] \xC8" "e\x9Atina\r\n[E] English");  // [E] is there already
}

TEST_F(LanguageTest, InstalledLanguageFileAddsItsLanguage)
{
    writeMls(kSource);
    // Installed language files are looked for in a folder named after the program under var/lib.
    // Only files named demo#<letter>.lng count there, so G beside the program and H of another
    // program stay out of the list.
    const std::string folder = R + "/var/lib/demo/";
    writeFile(folder + "demo#F.lng", "[LngMenu]\r\nItemText=[F] Fran\xE7" "ais\r\n[LngDictionary]\r\nx00002=deux\r\n");
    writeFile(app + "demo#G.lng", "[LngMenu]\r\nItemText=[G] not in the chosen folder\r\n");
    writeFile(folder + "other#H.lng", "[LngMenu]\r\nItemText=[H] another program\r\n");
    ASSERT_TRUE(load('F'));
    EXPECT_STREQ(C07_GetJazItemsStr(), "[C] \xC8" "e\x9Atina\r\n[E] English\r\n[F] Fran\xE7" "ais");
    // Loading F adds its ItemText after the source's entries and selects it at index 2.
    EXPECT_EQ(C07_GetJazSelIndex(), 2);
    EXPECT_EQ(tx(2), "deux");
    EXPECT_EQ(tx(3), "#id0003");  // French texts: none in the source
    // Number 5 has only an '@' line, which serves French too.
    EXPECT_EQ(tx(5), "five");

    // With the scan off, installed files add no list entry, yet the chosen letter still finds
    // demo#F.lng for its texts.
    tavro::language::setLanguageFileScan(false);
    ASSERT_TRUE(load('F'));
    EXPECT_STREQ(C07_GetJazItemsStr(), "[C] \xC8" "e\x9Atina\r\n[E] English");
    EXPECT_EQ(tx(3), "three");  // F is not in the list: English texts
    EXPECT_EQ(tx(2), "deux");   // the French file still lies over them
}

TEST_F(LanguageTest, ImportingALanguagePlugin)
{
    const std::string download = R + "/download/";
    // The letter in the file name is x, but the [G] in ItemText decides the installed name,
    // demo#G.lng in var/lib/demo.
    const std::string file = writeFile(download + "demo#x.lng",
                                       "[LngMenu]\r\nItemText=[G] Ellinika\r\n[Info]\r\nProductCompany=ACME\r\n"
                                       "RecDescription=Records\r\nAppDescription=Viewer\r\nIconText=Icon\r\n");
    ASSERT_TRUE(C07_ImportLanguagePluggin(file.c_str()));
    const std::string copy = R + "/var/lib/demo/demo#G.lng";
    std::string installed = readFile(copy);
    // Importing adds a Date line with the current date and an ExeName line, and keeps the Info
    // lines it was given.
    EXPECT_NE(installed.find("Date=" + std::to_string(C00_CurrentDate())), std::string::npos) << installed;
    EXPECT_NE(installed.find("ProductCompany=ACME"), std::string::npos);
    EXPECT_NE(installed.find("ExeName=demo"), std::string::npos);

    char rec[1101] = "old", appText[1101] = "old", icon[1051] = "old";
    // Looked up by program name and letter, the installed file's RecDescription, AppDescription
    // and IconText fill the three buffers, replacing the "old" in each.
    ASSERT_TRUE(C07_GetLngFileInfoStrings("demo", 0, 'G', rec, appText, icon));
    EXPECT_STREQ(rec, "Records");
    EXPECT_STREQ(appText, "Viewer");
    EXPECT_STREQ(icon, "Icon");
    // A full path is read directly with '*' as the letter, and null buffers are left unfilled.
    ASSERT_TRUE(C07_GetLngFileInfoStrings(file.c_str(), 0, '*', rec, nullptr, nullptr));
    EXPECT_STREQ(rec, "Records");
    // Without a name: the "pssnm:" tag of the program's version comments.
    const std::string own = C00_TestAppTags(nullptr, 0, "pssnm:", "");
    // The copy goes where a null name looks: a folder and file named after the program's own tag.
    // The 'G' made current below serves the '?' letter.
    fs::create_directories(R + "/var/lib/" + own);
    fs::copy_file(copy, R + "/var/lib/" + own + "/" + own + "#G.lng");
    C07_SetJazyk('G', 0);
    EXPECT_TRUE(C07_GetLngFileInfoStrings(nullptr, 0, '?', nullptr, nullptr, icon));
    // With no D file the call fails and empties the buffer it was given.
    EXPECT_FALSE(C07_GetLngFileInfoStrings("demo", 0, 'D', rec, nullptr, nullptr));
    EXPECT_STREQ(rec, "");
    // A name with folder steps is refused.
    EXPECT_FALSE(C07_GetLngFileInfoStrings("../demo", 0, 'G', rec, nullptr, nullptr));

    // A date already there stays; ExeName names the program.
    const std::string dated = writeFile(download + "x.lng", "[LngMenu]\r\nItemText=[P] Polski\r\n"
                                                            "[Info]\r\nDate=20200101\r\nExeName=viewer.exe\r\n");
    ASSERT_TRUE(C07_ImportLanguagePluggin(dated.c_str()));
    // ExeName viewer.exe gives the folder and file name viewer, and the stored ExeName loses its
    // extension.
    installed = readFile(R + "/var/lib/viewer/viewer#P.lng");
    EXPECT_NE(installed.find("Date=20200101"), std::string::npos);
    EXPECT_NE(installed.find("ExeName=viewer"), std::string::npos);

    // Each of these is refused: no [LngMenu], an ItemText too short to hold a letter, a name not
    // ending in .lng, an ExeName climbing out of var/lib, the letter '/', a file that is not
    // there, and an empty path.
    for (const std::string &bad : {
             writeFile(download + "nomenu#E.lng", "[Info]\r\nExeName=demo\r\n"),
             writeFile(download + "short#E.lng", "[LngMenu]\r\nItemText=[\r\n"),
             writeFile(download + "demo#E.ini", "[LngMenu]\r\nItemText=[E] English\r\n"),
             writeFile(download + "evil#E.lng", "[LngMenu]\r\nItemText=[E] x\r\n[Info]\r\nExeName=../../etc/evil\r\n"),
             writeFile(download + "slash#E.lng", "[LngMenu]\r\nItemText=[/] x\r\n"),
             download + "missing#E.lng",
             std::string(),
         })
        EXPECT_FALSE(C07_ImportLanguagePluggin(bad.c_str())) << bad;
    // Refused imports leave nothing behind, neither a program folder nor a file placed by the
    // ExeName's .. steps.
    EXPECT_FALSE(fs::exists(R + "/var/lib/nomenu"));
    EXPECT_FALSE(fs::exists(R + "/etc/evil#E.lng"));
}

TEST_F(LanguageTest, DescriptionsInTheSourceFile)
{
    // The '.' line carries descriptions as <Name_Kind/Letter:Text> tags, and the file is read even
    // though it is keyed with 0x47.
    writeMls({"00001EE[E] English",
              ". <RecDescription_R/C:Z\xE1znam><AppDescription_R/E:Application><IconText_R/@:Icon>",
              "00002EEtwo"},
             0x47);
    // Each description is looked up by kind and letter on its own, falling back through other
    // letters as the row comments show. A kind with no tags, like 'X', empties all three buffers.
    struct Case {
        char kind, letter;
        const char *rec, *app, *icon;
    } cases[] = {
        {'R', 'C', "Z\xE1znam", "Application", "Icon"},  // C, then E, then @
        {'R', 'K', "Z\xE1znam", "Application", ""},      // K, then C, then E
        {'R', 'E', "", "Application", "Icon"},
        {'X', 'E', "", "", ""},
    };
    for (const Case &c : cases) {
        char rec[101] = "old", appText[101] = "old", icon[51] = "old";
        // A null name reads the program's own source file.
        ASSERT_TRUE(C07_GetMlsFileInfoStrings(nullptr, c.kind, c.letter, rec, appText, icon));
        EXPECT_STREQ(rec, c.rec) << c.kind << c.letter;
        EXPECT_STREQ(appText, c.app) << c.kind << c.letter;
        EXPECT_STREQ(icon, c.icon) << c.kind << c.letter;
    }
    C07_SetJazyk('C', 0);
    char rec[101];
    // An empty name also reads the program's own file, and '?' takes the current 'C'.
    EXPECT_TRUE(C07_GetMlsFileInfoStrings("", 'R', '?', rec, nullptr, nullptr));
    EXPECT_STREQ(rec, "Z\xE1znam");
    EXPECT_FALSE(C07_GetMlsFileInfoStrings((R + "/none.mls").c_str(), 'R', 'C', rec, nullptr, nullptr));

    // Only the first 1024 bytes are read.
    writeMls({"00001EE[E] English", "." + std::string(1100, ' ') + "<IconText_R/E:late>"});
    char icon[51] = "old";
    EXPECT_TRUE(C07_GetMlsFileInfoStrings(nullptr, 'R', 'E', nullptr, nullptr, icon));
    // The tag starts after the 20-byte first line, the dot and 1100 spaces, at byte 1121. That
    // lies beyond the 1024 bytes read, so the icon is emptied though the call succeeds.
    EXPECT_STREQ(icon, "");
}

}  // namespace
