// Header items: opening, version and validity, byte / 16-bit / 32-bit items
// with their read rules and bounds, capacities, the packed word, texts.
#include "header/header_fixture.h"

#include "tavrolib/c00_text.h"

namespace tavro::test {
namespace {

TEST_F(HeaderTest, OpenWritesIdentificationAndVersion)
{
    // The identification text and the version marker are written one after the other at the very
    // start of the header; the lengths are fixed at 8192 full and 2048 short.
    std::string id = C03_GetHlavIdStr();
    EXPECT_EQ(id, "<TAVRO DB 2000/03>");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(h)), id + "<20010901A>");
    EXPECT_STREQ(C03_GetHlavVerzeStrPlati(), "<20010901A>");
    EXPECT_EQ(C03_GetHlavVerzePlati(), 20010901);
    EXPECT_EQ(C03_GetHlavickaStatus(), 1);
    EXPECT_EQ(C03_GetHlavickaDexMode(), 0);
    EXPECT_EQ(C03_GetHlavickaLen(1), 2048);
    EXPECT_EQ(C03_GetHlavickaLen(0), 8192);

    // One changed byte at the start is enough for the version to read as absent.
    h[3] = 'x';
    EXPECT_EQ(C03_GetHlavVerzeStrPlati(), nullptr);
    EXPECT_EQ(C03_GetHlavVerzePlati(), 0);
}

TEST_F(HeaderTest, DataIsValidWithRecordTypeAndDate)
{
    // Data counts as valid only with both a record type at 2048 and a record date; a blank at 2049
    // spoils the type again.
    EXPECT_FALSE(C03_GetHlavDataPlati());
    C03_StrPutHlav("EKG", 2048);
    EXPECT_FALSE(C03_GetHlavDataPlati());
    C03_SetRecordTimeEx(20240305, 101500, 0);
    EXPECT_TRUE(C03_GetHlavDataPlati());
    h[2049] = ' ';
    EXPECT_FALSE(C03_GetHlavDataPlati());
}

TEST_F(HeaderTest, ClearKeepsWhatTheFlagsLeaveOut)
{
    // Flag 2 clears from 2048 to the end and flag 1 from 128 on, while bytes below 128 stay; flags
    // 0 do nothing and answer false.
    std::memset(h, 0x55, 8192);
    EXPECT_TRUE(C03_HlavickaClear(2 | 4));
    EXPECT_EQ(h[2048], 0);
    EXPECT_EQ(h[8191], 0);
    EXPECT_EQ(h[2047], 0x55);
    EXPECT_EQ(C03_GetHlavVerzePlati(), 20010901);  // written in every case
    EXPECT_TRUE(C03_HlavickaClear(1 | 4));
    EXPECT_EQ(h[127], 0x55);
    EXPECT_EQ(h[128], 0);
    EXPECT_FALSE(C03_HlavickaClear(0));
}

TEST_F(HeaderTest, ClosedHeaderGivesNothing)
{
    // After closing, every reader gives its empty value and every writer and file operation fails.
    C03_HlavickaClose();
    EXPECT_EQ(C03_GetHlavickaStatus(), 0);
    EXPECT_EQ(C03_HlavickaBasePointer(), nullptr);
    EXPECT_EQ(C03_CGetHlav(100), 0);
    EXPECT_EQ(C03_CPutHlav(1, 100), 0);
    EXPECT_EQ(C03_IGetHlav(128), 0);
    EXPECT_EQ(C03_WGetHlav(128), nullptr);
    EXPECT_EQ(C03_StrGetHlav(2048), nullptr);
    EXPECT_FALSE(C03_WPutHlav(u"x", 128, 1));
    EXPECT_EQ(C03_GetHlavVerzeStrPlati(), nullptr);
    EXPECT_FALSE(C03_HlavickaClear(3));
    EXPECT_EQ(C03_HlavickaSave("/nonexistent/x", 0, 0), 0);
    EXPECT_EQ(C03_GetAge(0, 0), -1);
    EXPECT_STREQ(C03_ShowHlav("t", 0, nullptr, 0), "");
    int32_t size = 5;
    EXPECT_EQ(C03_HlavCreateBackup(&size), nullptr);
    EXPECT_EQ(size, 0);
}

struct ByteCase {
    int32_t item;
    uint8_t written;
    uint8_t read;
};

TEST_F(HeaderTest, ByteItemsFollowTheirReadRules)
{
    // 2053 and 2055 read through a mapping to a letter (2055 raises lower case and maps 0 to 'A'
    // and '~' to 'Z'), while 2054 and 1000 read back as stored; the stored byte is always what was
    // written.
    const ByteCase cases[] = {
        {2053, 0x35, 'E'}, {2053, 0xF0, '@'}, {2055, 'q', 'Q'}, {2055, 0, 'A'},
        {2055, '~', 'Z'},  {2055, 'K', 'K'},  {2054, 0x35, 0x35}, {1000, 200, 200},
    };
    for (const ByteCase &c : cases) {
        EXPECT_EQ(C03_CPutHlav(c.written, c.item), c.item);
        EXPECT_EQ(C03_CGetHlav(c.item), c.read) << c.item << " " << int(c.written);
        EXPECT_EQ(h[c.item], c.written);
    }
}

struct BoundCase {
    int32_t item;
    bool c, i, i32;  // accepted by the byte, 16-bit and 32-bit writers
};

TEST_F(HeaderTest, WritesOutsideTheirBoundsAreIgnored)
{
    // A writer accepts an item above 0 only if its whole value fits below 8192: 8188 takes 4
    // bytes, 8189 and 8190 only 2, 8191 only 1.
    const BoundCase cases[] = {
        {0, false, false, false},  {-1, false, false, false}, {8188, true, true, true},
        {8189, true, true, false}, {8190, true, true, false}, {8191, true, false, false},
        {8192, false, false, false}, {INT32_MAX, false, false, false}, {INT32_MIN, false, false, false},
    };
    for (const BoundCase &b : cases) {
        EXPECT_EQ(C03_CPutHlav(7, b.item) != 0, b.c) << b.item;
        EXPECT_EQ(C03_IPutHlav(7, b.item) != 0, b.i) << b.item;
        EXPECT_EQ(C03_I32PutHlav(7, b.item) != 0, b.i32) << b.item;
    }
    EXPECT_EQ(C03_CGetHlav(8192), 0);
    EXPECT_EQ(C03_IGetHlav(8191), 0);
    EXPECT_EQ(C03_I32GetHlav(8189), 0);
}

TEST_F(HeaderTest, SixteenAndThirtyTwoBitItemsAreLittleEndian)
{
    // Values are stored low byte first: -2 becomes FE FF.
    EXPECT_TRUE(C03_IPutHlav(-2, 3000));
    EXPECT_EQ(h[3000], 0xFE);
    EXPECT_EQ(h[3001], 0xFF);
    EXPECT_EQ(C03_IGetHlav(3000), -2);
    // 1127 and 1131 hold 32-bit values even through the 16-bit writer.
    EXPECT_TRUE(C03_IPutHlav(0x12345678, 1127));
    EXPECT_EQ(int32At(1127), 0x12345678);
    EXPECT_TRUE(C03_I32PutHlav(-5, 1131));
    EXPECT_EQ(C03_I32GetHlav(1131), -5);
}

TEST_F(HeaderTest, TextCapacitiesAndComputedItems)
{
    // On a text item the 16-bit read answers its capacity in characters; on a computed date or
    // time item it answers -1.
    const std::pair<int32_t, int32_t> cases[] = {
        {128, 30}, {279, 30}, {2148, 30}, {2272, 30}, {3048, 30}, {190, 20}, {233, 20},
        {1079, 20}, {2334, 20}, {232, 20}, {1135, 40}, {777, 150}, {2210, 150}, {2048, 4},
        {2084, 25}, {2742, 25}, {2794, 25}, {2376, 35}, {2448, 100}, {2846, 100}, {2650, 45},
        {3548, 1500}, {276, -1}, {2057, -1}, {2064, -1}, {2071, -1}, {2073, -1}, {2137, -1},
        {2141, -1},
    };
    for (auto [item, expected] : cases)
        EXPECT_EQ(C03_IGetHlav(item), expected) << item;
    // In mode 2, 232 takes 40 characters while 233 holds the birth number with 20.
    C00_ApplicationMode(2);
    EXPECT_EQ(C03_IGetHlav(232), 40);
    EXPECT_EQ(C03_IGetHlav(233), 20);
}

TEST_F(HeaderTest, ComputedDatesAndTimes)
{
    C00_SetDateFormat(2);
    C03_WPutHlav("1.2.1980", 275, 0);
    // The last argument picks the first or the second record date-time.
    C03_SetRecordTime(2024, 3, 5, 10, 15, 30, 0);
    C03_SetRecordTime(2023, 12, 31, 23, 59, 58, 1);
    C03_SetZpracTimeEx(20240306, 80000);
    // The 16-bit read of 275 gives the birth year, the 32-bit read of 276 the whole date as
    // yyyymmdd.
    EXPECT_EQ(C03_IGetHlav(275), 1980);
    const std::pair<int32_t, int32_t> cases[] = {
        {276, 19800201}, {2057, 20240305}, {2071, 101530}, {2064, 20231231},
        {2073, 235958},  {2141, 20240306}, {2137, 80000},
    };
    for (auto [item, expected] : cases)
        EXPECT_EQ(C03_I32GetHlav(item), expected) << item;
    int32_t time = 0;
    EXPECT_EQ(C03_GetZpracTimeEx(&time), 20240306);
    EXPECT_EQ(time, 80000);
    // The record date item is shown exactly as the converter shows the same date and time; a text
    // item has no date to show.
    EXPECT_STREQ(C03_StrGetHlavDateTime(2057, 0), C00_DateTimeConvert("20240305aa101530", 0));
    EXPECT_EQ(C03_StrGetHlavDateTime(128, 0), nullptr);
}

TEST_F(HeaderTest, PackedWordKeepsItsTwoParts)
{
    // 2138 and 2139 share one 16-bit word, 2139 its low 4 bits and 2138 the upper 12: 0x123 << 4 |
    // 5 = 0x1235.
    C03_IPutHlav(5, 2139);
    C03_IPutHlav(0x123, 2138);
    EXPECT_EQ(h[2138] | (h[2139] << 8), 0x1235);
    EXPECT_EQ(C03_IGetHlav(2138), 0x123);
    EXPECT_EQ(C03_IGetHlav(2139), 5);
    // As text, 2138 shows its 12 bits most significant first, '.' for 0 and 'I' for 1: 0x123 is
    // 0001 0010 0011.
    EXPECT_EQ(wide(C03_WGetHlav(2138)), u"...I..I...II");
    EXPECT_EQ(wide(C03_WGetHlav(2139)), u"<null>");  // only 0..4 have names
    // Only the low 4 bits of 0x13 are kept, so 2139 reads 3 and 2138 is left as it was.
    C03_IPutHlav(0x13, 2139);
    EXPECT_EQ(C03_IGetHlav(2139), 3);
    EXPECT_EQ(C03_IGetHlav(2138), 0x123);
    EXPECT_EQ(wide(C03_WGetHlav(2139)), u"3C");
    EXPECT_STREQ(C03_StrGetHlav(2139), "3C");
}

TEST_F(HeaderTest, RecordTypeIsPaddedToFour)
{
    // The record type is always four characters, padded with '_' or cut, with a terminator at
    // 2052.
    const std::pair<const char *, const char *> cases[] = {
        {"AB", "AB__"}, {"ABCDEF", "ABCD"}, {"", "____"}, {"WXYZ", "WXYZ"}};
    for (auto [text, stored] : cases) {
        EXPECT_TRUE(C03_StrPutHlav(text, 2048));
        EXPECT_STREQ(C03_StrGetHlav(2048), stored);
        EXPECT_EQ(h[2052], 0);
    }
}

TEST_F(HeaderTest, WideTextsKeepTheirCapacity)
{
    // Item 190 holds 20 wide characters; the longer input is cut and the terminator stays inside
    // the field.
    C03_WPutHlav(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", 190, 1);
    EXPECT_EQ(wide(C03_WGetHlav(190)), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(wideAt(190, 21), u"ABCDEFGHIJKLMNOPQRST");
    C03_WPutHlav(u"Marie", 190, 1);
    EXPECT_EQ(wide(C03_WGetHlav(190)), u"Marie");
    // A shorter text zeroes the rest of the field, so no tail of the previous one remains.
    for (int unit = 5; unit <= 20; ++unit)
        EXPECT_EQ(h[190 + 2 * unit] | h[191 + 2 * unit], 0) << unit;
    EXPECT_EQ(h[232], 0);  // nothing beyond the terminator unit

    // Blanks around a text are removed on writing.
    C03_WPutHlav(u"  Nov\u00e1k  ", 128, 1);
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Nov\u00e1k");
    // 8-bit texts are in the library's code page (Windows-1250: 0x8A is \u0160).
    C03_WPutHlav("\x8A" "imon", 128, 0);
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"\u0160imon");
    EXPECT_STREQ(C03_StrGetHlav(128), "\x8A" "imon");
    EXPECT_FALSE(C03_WPutHlav(u"x", 2138, 1));  // not a text item
}

TEST_F(HeaderTest, BirthNumberItemsFollowTheApplicationMode)
{
    C03_WPutHlav(u"800101/0001", 232, 1);
    EXPECT_EQ(wideAt(232, 21), u"800101/0001");
    C00_ApplicationMode(2);
    EXPECT_STREQ(C03_GetHlavIdStr(), "<TAVRO DBv2000/03>");
    // In mode 2 item 232 goes to the 40-character field at 1135, and 233 takes over the birth
    // number bytes at 232.
    C03_WPutHlav(u"DOG-42", 232, 1);
    EXPECT_EQ(wideAt(1135, 41), u"DOG-42");
    EXPECT_EQ(wide(C03_WGetHlav(232)), u"DOG-42");
    EXPECT_EQ(wide(C03_WGetHlav(233)), u"800101/0001");
    C03_WPutHlav(u"900101/0001", 233, 1);
    EXPECT_EQ(wideAt(232, 21), u"900101/0001");
}

TEST_F(HeaderTest, LongTextInUtf8)
{
    // 3548 and 3648 reach the same long text: writing through 3648 sets the bytes at 3548 and 3549
    // and stores UTF-8 from 3550, and both items read it back.
    C03_WPutHlav(u"wide text", 3548, 1);
    EXPECT_EQ(wide(C03_WGetHlav(3548)), u"wide text");
    C03_WPutHlav(u"\u017elu\u0165ou\u010dk\u00fd", 3648, 1);
    EXPECT_EQ(h[3548], 2);
    EXPECT_EQ(h[3549], 2);
    EXPECT_STREQ(reinterpret_cast<char *>(h + 3550), "\u017elu\u0165ou\u010dk\u00fd");
    EXPECT_EQ(wide(C03_WGetHlav(3548)), u"\u017elu\u0165ou\u010dk\u00fd");
    EXPECT_EQ(wide(C03_WGetHlav(3648)), u"\u017elu\u0165ou\u010dk\u00fd");

    // At most 2998 bytes, cut at a whole character, inside the field.
    std::u16string many(2000, u'\u010d');
    // 2000 two-byte characters would need 4000 bytes; the text stops at 2998 bytes, 1499 whole
    // characters, and the byte at 6550 stays zero.
    C03_WPutHlav(many.c_str(), 3648, 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<char *>(h + 3550)), 2998u);
    EXPECT_EQ(wide(C03_WGetHlav(3648)), std::u16string(1499, u'\u010d'));
    EXPECT_EQ(h[3548 + 3002], 0);
}

TEST_F(HeaderTest, BirthDateItemReadsAndShowsADate)
{
    C00_SetDateFormat(2);
    // With date format 2 the birth date is typed as d.m.yyyy; 276 reads it as yyyymmdd and 275
    // shows it as the converter shows a date.
    EXPECT_TRUE(C03_WPutHlav("5.3.1975", 275, 0));
    EXPECT_EQ(C03_I32GetHlav(276), 19750305);
    EXPECT_STREQ(C03_StrGetHlav(275), C00_DateTimeConvert("19750305aa000000", 1));
}

TEST_F(HeaderTest, FlagsAndTheBirthNumberAsShown)
{
    C03_WPutHlav(u"800101/0001", 232, 1);
    // Setting flags at 1216 is refused and the flags at 1217 start at 0.
    EXPECT_FALSE(C03_SetFlags(1216, 1, 1));
    EXPECT_EQ(C03_GetFlags(1217, 0xFFFF), 0);
    EXPECT_EQ(wide(C03_WGetRCID(0, nullptr, 0)), u"800101/0001");
    // While bit 1 at 1217 is clear, asking with the first argument 1 hides the birth number: the
    // substitute is shown, or an empty text without one.
    EXPECT_EQ(wide(C03_WGetRCID(1, u"hidden", 1)), u"hidden");
    EXPECT_EQ(wide(C03_WGetRCID(1, nullptr, 0)), u"");
    EXPECT_STREQ(C03_StrGetRCID(1, "***"), "***");
    EXPECT_TRUE(C03_SetFlags(1217, 1 | 8, 1));
    EXPECT_EQ(C03_GetFlags(1217, 1), 1);
    EXPECT_EQ(C03_GetFlags(1216, 1), 0);
    EXPECT_EQ(wide(C03_WGetRCID(1, u"hidden", 1)), u"800101/0001");
    // The third argument chooses set or clear for the given bits, so clearing bit 1 leaves bit 8.
    C03_SetFlags(1217, 1, 0);
    EXPECT_EQ(C03_GetFlags(1217, 0xFFFF), 8);
    std::u16string longSubstitute(80, u'x');
    // A substitute of 80 characters is cut to 52.
    EXPECT_EQ(wide(C03_WGetRCID(1, longSubstitute.c_str(), 1)).size(), 52u);
}

TEST_F(HeaderTest, PatientNamesTogether)
{
    // Null arguments leave their items alone, so two calls fill the names and the birth number
    // separately; the last argument tells whether the texts are wide.
    C03_PutPacientJmenoRC("Nov\xE1k", "Jan", nullptr, 0);
    C03_PutPacientJmenoRC(nullptr, nullptr, u"800101/0001", 1);
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Nov\u00e1k");
    EXPECT_EQ(wide(C03_WGetHlav(190)), u"Jan");
    EXPECT_EQ(wide(C03_WGetHlav(232)), u"800101/0001");
}

TEST_F(HeaderTest, BackupsCopyTheWholeHeader)
{
    C03_WPutHlav(u"Before", 128, 1);
    // Store and Restore use one internal copy; CreateBackup hands out a separate copy of all 8192
    // bytes, which DeleteBackup releases.
    EXPECT_TRUE(C03_HlavickaStore());
    int32_t size = 0;
    void *copy = C03_HlavCreateBackup(&size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(size, 8192);
    C03_WPutHlav(u"After", 128, 1);
    EXPECT_TRUE(C03_HlavickaRestore());
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Before");
    C03_WPutHlav(u"After", 128, 1);
    EXPECT_TRUE(C03_HlavRestoreFromBackup(copy));
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Before");
    EXPECT_TRUE(C03_HlavDeleteBackup(copy));
    EXPECT_FALSE(C03_HlavDeleteBackup(nullptr));
    EXPECT_FALSE(C03_HlavRestoreFromBackup(nullptr));

    // The whole 8192 bytes move to and from an array of the caller.
    unsigned char array[8192];
    EXPECT_TRUE(C03_HlavCopyToPole(array));
    array[5000] = 9;
    EXPECT_TRUE(C03_HlavCopyFromPole(array));
    EXPECT_EQ(h[5000], 9);
    EXPECT_FALSE(C03_HlavCopyFromPole(nullptr));
}

TEST_F(HeaderTest, RecordTimesOfTheLibrary)
{
    int32_t date = 1, time = 1;
    // The answer is true only when the date and, if asked for, the time are non-zero; the date is
    // filled even when false.
    EXPECT_FALSE(C03_GetRecordTimeEx(&date, &time, 0));
    C03_SetRecordTimeEx(20240305, 0, 0);
    EXPECT_TRUE(C03_GetRecordTimeEx(&date, nullptr, 0));
    EXPECT_FALSE(C03_GetRecordTimeEx(&date, &time, 0));  // the time is 0
    EXPECT_EQ(date, 20240305);

    // The call with last argument 1 yields exactly one second after the time set just before.
    C03_SetCurrentRecordTimeEx(1, 0, 0);
    int32_t first = 0, firstTime = 0;
    C03_GetRecordTimeEx(&first, &firstTime, 0);
    C03_SetCurrentRecordTimeEx(0, 0, 1);
    int32_t second = 0, secondTime = 0;
    C03_GetRecordTimeEx(&second, &secondTime, 0);
    int32_t next = 0, nextTime = 0;
    ASSERT_TRUE(C00_DateTimeAddiator(first, firstTime, 's', 0, 1, &next, &nextTime));
    EXPECT_EQ(second, next);
    EXPECT_EQ(secondTime, nextTime);
    // The second date-time is kept apart.
    C03_SetCurrentRecordTimeEx(0, 1, 0);
    int32_t other = 0;
    EXPECT_TRUE(C03_GetRecordTimeEx(&other, nullptr, 1));
    EXPECT_EQ(other, second);
}

TEST_F(HeaderTest, GeneratedIdentifier)
{
    C03_PutPacientJmenoRC(u"A", u"B", u"12", 1);
    // A = 0^'A', B = 0^'B', C = (0^'1') + (1^'2'); the text "12AB" is short,
    // so the tail is the birth number itself.
    const char16_t expected[] = {static_cast<char16_t>(33 + ((66 << 8) | 65)),
                                 static_cast<char16_t>(33 + ((2 << 10) | 100)), u'1', u'2', 0};
    EXPECT_EQ(wide(C03_GiGen()), expected);
    C03_PutPacientJmenoRC(u"Novak", u"Jan", u"800101/0001", 1);
    // With a longer text the tail after the two computed characters is cut to 8.
    EXPECT_EQ(wide(C03_GiGen()).size(), 2u + 8u);
}

TEST_F(HeaderTest, SummaryFitsTheCallersBuffer)
{
    C03_PutPacientJmenoRC("Novak", "Jan", "800101/0001", 0);
    // The summary starts with the title and a rule of 35 underscores, lines ending in CR LF;
    // brackets appear only once a record type is set.
    std::string text = C03_ShowHlav("Patient", 0, nullptr, 0);
    EXPECT_EQ(text.rfind("Patient\r\n" + std::string(35, '_') + "\r\n", 0), 0u);
    EXPECT_NE(text.find("Novak"), std::string::npos);
    EXPECT_EQ(text.find('['), std::string::npos);
    C03_StrPutHlav("EKG", 2048);
    C03_WPutHlav("report", 2148, 0);
    text = C03_ShowHlav("Patient", 0, nullptr, 0);
    EXPECT_NE(text.find("[EKG_] "), std::string::npos);
    EXPECT_NE(text.find("report"), std::string::npos);
    char small[12];
    // In a caller's buffer the summary is cut to 11 characters plus the terminator, and the buffer
    // itself is returned.
    EXPECT_EQ(C03_ShowHlav("Patient", 0, small, sizeof small), small);
    EXPECT_STREQ(small, "Patient\r\n__");
}

}  // namespace
}  // namespace tavro::test
