// The name history, and header files: saving, loading, scrambling, testing,
// and files that are not header files.
#include "header/header_fixture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace tavro::test {
namespace {

std::u16string historySurname(int k)
{
    char16_t surname[31] = {}, first[21] = {};
    if (!C03_WGetHlavRdpr(k, surname, first))
        return u"<none>";
    return std::u16string(surname) + u"|" + first;
}

TEST_F(HeaderTest, NameHistoryKeepsEightDistinctPairs)
{
    EXPECT_TRUE(C03_WPutHlavRdpr(u"Nov\u00e1kov\u00e1", u"Jana"));
    EXPECT_EQ(historySurname(0), u"Nov\u00e1kov\u00e1|Jana");
    // The newest entry sits in the last 62-byte slot of the area from 279, at 713, in UTF-8 with
    // '~' between surname and first name.
    EXPECT_STREQ(reinterpret_cast<char *>(h + 713), "Nov\xC3\xA1kov\xC3\xA1~Jana");
    // A pair already present changes nothing, wherever it is.
    EXPECT_TRUE(C03_WPutHlavRdpr(u"Svobodov\u00e1", u"Jana"));
    // The snapshot spans the whole history area, so any reordering of entries would show.
    std::vector<unsigned char> before(h + 279, h + 777);
    EXPECT_FALSE(C03_WPutHlavRdpr(u"Nov\u00e1kov\u00e1", u"Jana"));
    EXPECT_EQ(std::vector<unsigned char>(h + 279, h + 777), before);

    // Seven new pairs on top of two make nine: the list keeps eight, newest first, so the oldest
    // drops out and the second pair ends at index 7.
    for (int i = 0; i < 7; ++i)
        C03_WPutHlavRdpr((u"Name" + std::u16string(1, char16_t(u'0' + i))).c_str(), u"X");
    EXPECT_EQ(historySurname(0), u"Name6|X");
    EXPECT_EQ(historySurname(7), u"Svobodov\u00e1|Jana");  // the first pair dropped out
    for (int k = 0; k < 8; ++k)
        EXPECT_NE(historySurname(k), u"Nov\u00e1kov\u00e1|Jana");

    // Index 8 lies past the eight entries; a negative index or no surname buffer also gives 0.
    EXPECT_EQ(C03_WGetHlavRdpr(8, nullptr, nullptr), 0);
    char16_t out[31];
    EXPECT_EQ(C03_WGetHlavRdpr(-1, out, nullptr), 0);
    EXPECT_EQ(C03_WGetHlavRdpr(0, nullptr, nullptr), 0);
}

TEST_F(HeaderTest, NameHistoryOfTheCurrentNamesAndLongNames)
{
    C03_PutPacientJmenoRC(u"Dvo\u0159\u00e1k", u"Anton\u00edn", nullptr, 1);
    // Null names take the header's current surname and first name; adding them again is refused as
    // a duplicate.
    EXPECT_TRUE(C03_WPutHlavRdpr(nullptr, nullptr));
    EXPECT_EQ(historySurname(0), u"Dvo\u0159\u00e1k|Anton\u00edn");
    EXPECT_FALSE(C03_WPutHlavRdpr(nullptr, nullptr));

    // 30 + 20 two-byte characters do not fit 62 bytes; the entry is cut at
    // a whole character, and the same pair is still recognised.
    std::u16string surname(30, u'\u0161'), first(20, u'\u017e');
    // At two UTF-8 bytes per character the surname takes 60 bytes; with '~' and the terminator the
    // 62-byte slot is full, so the first name is left out.
    EXPECT_TRUE(C03_WPutHlavRdpr(surname.c_str(), first.c_str()));
    EXPECT_EQ(historySurname(0), std::u16string(30, u'\u0161') + u"|");
    EXPECT_FALSE(C03_WPutHlavRdpr(surname.c_str(), first.c_str()));
    // The bytes after the last slot stay zero, so the cut entry stays inside its slot.
    EXPECT_EQ(h[775], 0);
    EXPECT_EQ(h[777], 0);
    // Without "~" the whole entry is the surname; the last "~" splits.
    C03_WPutHlavRdpr(u"A~B", u"C");
    EXPECT_EQ(historySurname(0), u"A~B|C");
}

class HeaderFileTest : public HeaderTest {
protected:
    // Each file lies in the fixture's private root, removed with it.
    std::string file(const char *name) const { return root.path() + "/" + name; }
    static std::vector<unsigned char> bytesOf(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const std::string &path, const std::vector<unsigned char> &bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(HeaderFileTest, ShortAndFullRoundTrips)
{
    C03_PutPacientJmenoRC(u"Nov\u00e1k", u"Jan", u"850101/0001", 1);
    C03_StrPutHlav("EKG", 2048);
    // The third argument 1 saves the short form of 2048 bytes; the length is stored little-endian
    // at 64 and byte 68 marks the form, '1' short and '0' full.
    EXPECT_EQ(C03_HlavickaSave(file("short.hdr").c_str(), 0, 1), 2048);
    auto bytes = bytesOf(file("short.hdr"));
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(bytes[64] | (bytes[65] << 8), 2048);
    EXPECT_EQ(bytes[68], '1');
    EXPECT_EQ(C03_TestFileHlav(file("short.hdr").c_str()), 1);

    EXPECT_EQ(C03_HlavickaSave(file("full.hdr").c_str(), 0, 0), 8192);
    EXPECT_EQ(bytesOf(file("full.hdr")).size(), 8192u);
    // TestFileHlav answers 1 for a short file and 2 for a full one, and the full save also sets
    // byte 68 in memory.
    EXPECT_EQ(C03_TestFileHlav(file("full.hdr").c_str()), 2);
    EXPECT_EQ(h[68], '0');

    C03_HlavickaClear(3);
    EXPECT_EQ(C03_HlavickaLoad(file("short.hdr").c_str()), 2048);
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Nov\u00e1k");
    // The header was cleared just before, so after the short load the record part from 2048 is
    // still empty; the full file brings the record type back padded to four.
    EXPECT_STREQ(C03_StrGetHlav(2048), "");  // the record part is not in a short file
    EXPECT_EQ(C03_HlavickaLoad(file("full.hdr").c_str()), 8192);
    EXPECT_STREQ(C03_StrGetHlav(2048), "EKG_");
}

TEST_F(HeaderFileTest, InPlaceReplacesOnlyTheHeader)
{
    std::vector<unsigned char> record(10000, 0xAB);
    write(file("record.dat"), record);
    // The second argument 1 writes the 8192 header bytes over the start of the existing file and
    // keeps the rest; without it the file is replaced and cut to 2048.
    EXPECT_EQ(C03_HlavickaSave(file("record.dat").c_str(), 1, 0), 8192);
    auto bytes = bytesOf(file("record.dat"));
    ASSERT_EQ(bytes.size(), 10000u);
    EXPECT_EQ(bytes[8191], 0);
    EXPECT_EQ(bytes[8192], 0xAB);
    EXPECT_EQ(C03_HlavickaSave(file("record.dat").c_str(), 0, 1), 2048);
    EXPECT_EQ(bytesOf(file("record.dat")).size(), 2048u);
}

TEST_F(HeaderFileTest, ScrambledFilesNeedTheirKey)
{
    C03_WPutHlav(u"Secret", 128, 1);
    // Key 4711 scrambles the saved bytes, so the file's start differs from the header in memory
    // and the plain test does not recognise it.
    EXPECT_EQ(C03_HlavickaSave2(file("keyed.hdr").c_str(), 0, 0, 4711), 8192);
    auto bytes = bytesOf(file("keyed.hdr"));
    EXPECT_NE(std::memcmp(bytes.data(), h, 64), 0);
    EXPECT_EQ(C03_TestFileHlav(file("keyed.hdr").c_str()), 0);

    C03_WPutHlav(u"Other", 128, 1);
    std::vector<unsigned char> before(h, h + 8192);
    // A wrong key, or no key at all, fails and leaves the header untouched.
    EXPECT_EQ(C03_HlavickaLoad2(file("keyed.hdr").c_str(), 4712), 0);
    EXPECT_EQ(C03_HlavickaLoad(file("keyed.hdr").c_str()), 0);
    EXPECT_EQ(std::vector<unsigned char>(h, h + 8192), before);  // a failed load leaves the header
    EXPECT_EQ(C03_HlavickaLoad2(file("keyed.hdr").c_str(), 4711), 8192);
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Secret");
}

TEST_F(HeaderFileTest, FilesThatAreNotHeadersLoadAsNothing)
{
    C03_HlavickaSave(file("good.hdr").c_str(), 0, 0);
    auto good = bytesOf(file("good.hdr"));

    // Each bad file is too short, states a length past its end, a length other than 2048 or 8192,
    // a negative length through the top byte at 67, or is random noise.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> bad;
    bad.push_back({"empty", {}});
    bad.push_back({"under 2048", std::vector<unsigned char>(good.begin(), good.begin() + 2047)});
    auto cut = good;
    cut.resize(5000);  // says 8192
    bad.push_back({"stored length beyond the file", cut});
    auto odd = good;
    odd[64] = 0x10;  // 4112: neither 2048 nor 8192
    bad.push_back({"odd stored length", odd});
    auto negative = good;
    negative[67] = 0x80;
    bad.push_back({"negative stored length", negative});
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::vector<unsigned char> noise(random() % 9000);
        for (auto &b : noise)
            b = static_cast<unsigned char>(random());
        bad.push_back({"random " + std::to_string(i), noise});
    }
    C03_WPutHlav(u"Kept", 128, 1);
    for (auto &[what, bytes] : bad) {
        write(file("bad.hdr"), bytes);
        EXPECT_EQ(C03_HlavickaLoad(file("bad.hdr").c_str()), 0) << what;
        EXPECT_EQ(C03_HlavickaLoad2(file("bad.hdr").c_str(), 99), 0) << what;
    }
    // The text written before the failed loads is still in place.
    EXPECT_EQ(wide(C03_WGetHlav(128)), u"Kept");
    EXPECT_EQ(C03_TestFileHlav(file("bad.hdr").c_str()), 0);
    EXPECT_EQ(C03_HlavickaLoad(file("missing.hdr").c_str()), 0);
    EXPECT_EQ(C03_TestFileHlav(file("missing.hdr").c_str()), 0);
    EXPECT_EQ(C03_TestFileHlav(nullptr), 0);
}

TEST_F(HeaderFileTest, TheDefaultFileIsNotNamed)
{
    // Loading takes no default file: null and '*' both fail; for the keyed save '*' returns 1
    // while null fails, and the plain save fails on an empty name.
    EXPECT_EQ(C03_HlavickaLoad(nullptr), 0);
    EXPECT_EQ(C03_HlavickaLoad("*"), 0);
    EXPECT_EQ(C03_HlavickaSave2(nullptr, 0, 0, 1), 0);
    EXPECT_EQ(C03_HlavickaSave2("*", 0, 0, 1), 1);
    EXPECT_EQ(C03_HlavickaSave("", 0, 0), 0);
}

}  // namespace
}  // namespace tavro::test
