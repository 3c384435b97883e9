// Service logs in the report: scrambled logs made readable, personal data
// masked by the rules of each program's log, and files copied in with
// their frame, or left out when they cannot be read or are too large.
#include "report_fixture.h"

#include "report/file_append.h"
#include "report/service_log.h"

#include <filesystem>

namespace harvo::test {
namespace {

// The first byte is key XOR mask, so the key can be recovered as that byte XOR the known mask;
// every later byte is XORed with the key. With mask 0x5A and key 0x33 the first byte is 0x69.
std::string scrambled(const std::string &plain, uint8_t mask, uint8_t key)
{
    std::string log(1, static_cast<char>(key ^ mask));
    for (char c : plain)
        log += static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return log;
}

TEST(HarvoServiceLogTest, PlainLogsStayScrambledOnesAreReadable)
{
    // A log that starts with "-" is treated as plain and returned unchanged.
    EXPECT_EQ(unscrambledLog("-\r\n12:00:00 [0001] Start\r\n", 0x5A), "-\r\n12:00:00 [0001] Start\r\n");
    // The rest comes back readable, and the leading key byte turns into ':'.
    EXPECT_EQ(unscrambledLog(scrambled("\r\n12:00:00 [0001] Start", 0x5A, 0x33), 0x5A), ":\r\n12:00:00 [0001] Start");
    EXPECT_EQ(unscrambledLog("", 0x5A), "");
}

TEST(HarvoServiceLogTest, PersonalDataOfTheDatabaseProgramsLog)
{
    struct Case {
        const char *name, *log, *expected;
    };
    // The log name picks the rules: "kartex" and "kartex2" apply one set, "other" none, and
    // "pulgor" or "PULGORlog" another. Masked values keep their length; "/hrcid:" stops at the
    // tab, giving 11 x. In the second set, "=" and the name become 10 x, and a date or number
    // keeps its first part while its tail becomes '$'.
    const Case cases[] = {
        {"kartex", "run KARTEX.EXE /hname:Novak /hfmly=Jan /r:123 other\r\n",
         "run KARTEX.EXE /hname:xxxxx /hfmly=xxx /r:xxx other\r\n"},
        // Only what follows the program's name on its own line.
        {"kartex2", " /hname:Novak kartex.exe /j:1\r\n /hname:Novak\r\n",
         " /hname:Novak kartex.exe /j:x\r\n /hname:Novak\r\n"},
        {"kartex", "kartex.exe /hrcid:801231/1234\tnext /hname:A\r\n", "kartex.exe /hrcid:xxxxxxxxxxx\tnext /hname:A\r\n"},
        {"other", "kartex.exe /hname:Novak\r\n", "kartex.exe /hname:Novak\r\n"},
        {"pulgor", "10:00 [0150] name=Jan Novak\r\n10:01 [0160] born 1980/01/02\r\nx=y\r\n",
         "10:00 [0150] name" "xxxxxxxxxx\r\n10:01 [0160] born 1980$$$$$$\r\nx=y\r\n"},
        {"PULGORlog", "Rodn\xE9 \xE8\xEDslo: 801231/1234\r\n", "Rodn\xE9 \xE8\xEDslo: 801231$$$$$\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(withoutPersonalData(c.log, c.name), c.expected) << c.name << ": " << c.log;
}

// appended() runs appendFileToReport inside written() and returns the text. When a pointer is
// given, it also stores the function's boolean result there.
class HarvoAppendTest : public HarvoTest {
protected:
    std::string appended(bool html, const std::string &file, AppendMode mode, LogRules rules, bool *result = nullptr)
    {
        return written(html, [&](ReportWriter &w) {
            const bool done = appendFileToReport(w, file, "Heading", mode, rules);
            if (result)
                *result = done;
        });
    }
};

TEST_F(HarvoAppendTest, AFileIsFramedAndItsContentEscapedInHtml)
{
    const std::string file = makeFile("app/kartex.fa1", "-\r\nkartex.exe /hname:Novak <b>\r\n");
    const std::string frame = std::string(77, '-') + "\r\n";
    const std::string dots = std::string(77, '.') + "\r\n";
    // Plain form: 77 dashes, the heading, the path indented by three spaces, 77 dots, the content,
    // then a blank line. With true as the second rule field the switch value is masked.
    EXPECT_EQ(appended(false, file, AppendMode::ServiceLog, {0x5A, true}),
              frame + "Heading\r\n   " + file + "\r\n" + dots + "-\r\nkartex.exe /hname:xxxxx <b>\r\n\r\n");
    // In HTML the heading is set in <strong> and the content is escaped. With false as the second
    // rule field the name is left unmasked.
    EXPECT_EQ(appended(true, file, AppendMode::ServiceLog, {0x5A, false}),
              frame + "<strong>Heading</strong>\r\n   " + file + "\r\n" + dots +
                  "-\r\nkartex.exe /hname:Novak &lt;b&gt;\r\n\r\n");
    // Plain mode copies the file without masking, even when the rules ask for it.
    EXPECT_EQ(appended(false, file, AppendMode::Plain, {0x5A, true}).find("xxxxx"), std::string::npos);
}

TEST_F(HarvoAppendTest, UnreadableAndHugeFilesAreLeftOut)
{
    bool result = true;
    // A missing file writes nothing at all, not even the frame, and returns false; a folder
    // behaves the same way.
    EXPECT_EQ(appended(false, rootPath("missing.ini"), AppendMode::Plain, {}, &result), "");
    EXPECT_FALSE(result);
    EXPECT_EQ(appended(false, makeFolder("a-folder.ini"), AppendMode::Plain, {}, &result), "");
    EXPECT_FALSE(result);

    const std::string huge = makeFile("huge.fa1", "-");
    // The expected note reads 8388609 bytes, so kMaxAppendedFile is 8388608 and the file is just
    // one byte too large.
    std::filesystem::resize_file(huge, kMaxAppendedFile + 1);
    const std::string text = appended(false, huge, AppendMode::ServiceLog, {}, &result);
    EXPECT_FALSE(result);
    EXPECT_NE(text.find("   - file not included: 8388609 bytes\r\n"), std::string::npos);
    // Only a short note stands in for the content.
    EXPECT_LT(text.size(), 1000u);
}

}  // namespace
}  // namespace harvo::test
