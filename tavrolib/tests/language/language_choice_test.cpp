// The current language, its identifier and the default languages.
#include "language_fixture.h"

#include "support/scoped_env.h"

namespace {

using namespace tavro::test;

TEST_F(LanguageTest, SettingTheLanguage)
{
    ScopedEnv env;
    // With LC_ALL and LC_MESSAGES unset, LANG alone names the user's language, German here, which
    // the '?' row below picks up as 'D' with identifier 1031.
    env.unset("LC_ALL");
    env.unset("LC_MESSAGES");
    env.set("LANG", "de_DE.UTF-8");
    // Rows run in order against one shared current language. Each row passes a letter and an
    // identifier to C07_SetJazyk, then checks what C07_GetJazyk reports. A refused letter ('1',
    // '/' or the zero character) is therefore checked against the 'D' that the '?' row left. An
    // identifier of 0 takes the letter's own identifier, while a nonzero one is kept as given.
    struct Case {
        char letter;
        int32_t identifier;
        bool result;
        char current;
        int32_t currentIdentifier;
    } cases[] = {
        {'C', 0, true, 'C', 1029},    {'K', 0, true, 'K', 1051},  {'T', 0, true, 'T', 2070},
        {'S', 0, true, 'S', 3082},    {'C', 5, true, 'C', 5},     {'X', 0, true, 'X', 5},  // keeps the identifier
        {'?', 0, true, 'D', 1031},    {'1', 0, false, 'D', 1031}, {'/', 7, false, 'D', 1031},
        {'\0', 0, false, 'D', 1031},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(C07_SetJazyk(c.letter, c.identifier), c.result) << c.letter;
        int32_t identifier = 0;
        EXPECT_EQ(C07_GetJazyk(&identifier), c.current) << c.letter;
        EXPECT_EQ(identifier, c.currentIdentifier) << c.letter;
    }
    // The current 'D' is joined to the program name before the extension, giving demo_D.chm.
    EXPECT_STREQ(C04_GetApplicationFileNameJazyk("chm", 0), "demo_D.chm");
}

TEST_F(LanguageTest, DefaultLanguagesOfUserAndSystem)
{
    ScopedEnv env;
    env.unset("LC_MESSAGES");
    env.unset("LANG");
    env.set("LC_ALL", "pl_PL.UTF-8");
    // An argument of 1 asks for the user's language, read from LC_ALL here. The next check then
    // finds the current identifier at 0x0415, though SetUp chose 'E'.
    EXPECT_EQ(C07_GetDefaultJazyk(1), 'P');
    int32_t identifier = 0;
    C07_GetJazyk(&identifier);
    EXPECT_EQ(identifier, 0x0415);

    EXPECT_EQ(C07_GetDefaultJazyk(0), 'E');  // no system settings
    writeFile(R + "/etc/default/locale", "# set by the installer\nLANG=\"sk_SK.UTF-8\"\n");
    // The comment line is skipped and the quotes around the value are dropped, so sk_SK yields
    // 'K'.
    EXPECT_EQ(C07_GetDefaultJazyk(0), 'K');
    writeFile(R + "/etc/locale.conf", "LC_MESSAGES=el_GR.UTF-8\nLANG=hu_HU.UTF-8\n");
    // With both files present, locale.conf decides, and within it LC_MESSAGES outranks LANG, so
    // el_GR wins over hu_HU.
    EXPECT_EQ(C07_GetDefaultJazyk(0), 'G');

    // At start, C.UTF-8 yields 'E' with identifier 1033, and pt_BR yields 'T' with 2070, the
    // identifier the first test got for 'T'.
    env.set("LC_ALL", "C.UTF-8");
    tavro::lifecycle::resetLanguageTables();  // the library's start takes the user's language
    EXPECT_EQ(C07_GetJazyk(&identifier), 'E');
    EXPECT_EQ(identifier, 1033);
    env.set("LC_ALL", "pt_BR.UTF-8");
    tavro::lifecycle::resetLanguageTables();
    EXPECT_EQ(C07_GetJazyk(&identifier), 'T');
    EXPECT_EQ(identifier, 2070);
}

}  // namespace
